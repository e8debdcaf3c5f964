#pragma once
// The word-form library's own dialog templates (the five pages of the
// word-entry sheet), switched in for the length of each exported call.

#include "platform/ui/Resources.h"

namespace vennik_ids {
inline constexpr unsigned IDD_WERKWOORD = 138;
inline constexpr unsigned IDD_PERSVNW = 139;
inline constexpr unsigned IDD_ZELFSTNW = 1009;
inline constexpr unsigned IDD_BIJVNW = 1011;
inline constexpr unsigned IDD_ONBEPAALD = 1013;

inline constexpr int IDC_WW_IK = 1000, IDC_WW_JIJ = 1002, IDC_WW_HIJ = 1004, IDC_WW_WIJ = 1007;
inline constexpr int IDC_WW_VT_IK = 1008, IDC_WW_VT_WIJ = 1010, IDC_WW_DEELWOORD = 1012;
inline constexpr int IDC_WW_ZIJN = 1018, IDC_WW_HEBBEN = 1019, IDC_WW_GEEN = 1036, IDC_WW_HULP_LABEL = 1023;
inline constexpr int IDC_PV_WOORD = 1042, IDC_PV_SOORT = 1016;
inline constexpr int IDC_PV_ENKELVOUD = 1001, IDC_PV_MEERVOUD = 1003, IDC_PV_GEEN = 1005;
inline constexpr int IDC_ZN_ENKELVOUD = 1021, IDC_ZN_MEERVOUD = 1022, IDC_ZN_VERKLEIN = 1024;
inline constexpr int IDC_BN_BIJWOORD = 1025, IDC_BN_UITGANG = 1026;
inline constexpr int IDC_ON_WOORD = 1043;
inline constexpr int IDC_NIEUW = 1014, IDC_WIS = 1015, IDC_WOORDLIJST = 1027;
}  // namespace vennik_ids

vesk::ResourceSet& VennikResources();

// The library's resources for the life of a scope.
class VennikResourceScope {
public:
    VennikResourceScope() : scope_(VennikResources()) {}

private:
    vesk::ScopedResourceSet scope_;
};
