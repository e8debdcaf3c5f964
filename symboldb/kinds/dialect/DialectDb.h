#pragma once
// TDialectDb: a dialect file ("Dialect.dat") that adapts the concepts of the
// symbol databases to a regional variant. For a database, concept code and
// synonym an entry names another concept to use (a redirect), a replacement
// text, or that the concept is suppressed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "symboldb/framework/DwFileIO.h"

namespace vesk::glarvin {

enum class TDialectKind : std::uint8_t { Redirect = 0, Text = 1, Suppressed = 2 };

// What a look-up accepts: concepts (redirects and suppressions), texts (replacements and suppressions), or all.
enum class TDialectMode : int { Concept = 0, Text = 1, Any = 2 };

class TDialectData {
public:
    // 0 or below: every database; synonym 0: every synonym.
    std::int32_t DatabaseId = 0;
    std::int32_t CC = 0;
    std::int32_t Syn = 0;
    TDialectKind Kind = TDialectKind::Suppressed;
    // Redirect targets; 0 or below keeps the asked value.
    std::int32_t TargetDatabaseId = 0;
    std::int32_t TargetCC = 0;
    std::int32_t TargetSyn = 0;
    CString Text;

    void SetText(const CString& text);
    void SetTarget(std::int32_t databaseId, std::int32_t cc, std::int32_t syn);
    void SetKind(TDialectKind kind);
    // The entry's written line, without the line end.
    CString ToLine() const;

    std::function<void()> OnChange;

private:
    void changed()
    {
        if (OnChange)
            OnChange();
    }
};

class TDialectDb : public TDwFileIO {
public:
    // An empty name makes an empty dialect that is read from nowhere.
    explicit TDialectDb(const CString& fileName = CString());

    void InitIOHandlers() override;
    bool ReadDialectFile(TTextFile& file);
    bool WriteDialectFile(TTextFile& file);

    // The first entry, in file order, that applies and whose kind the mode accepts; null when none.
    TDialectData* FindEntry(std::int32_t databaseId, std::int32_t cc, std::int32_t syn, TDialectMode mode) const;
    // Appends an entry that reports its changes to this file.
    TDialectData& AddEntry(const TDialectData& entry);

    int Count() const { return static_cast<int>(entries_.size()); }
    TDialectData& Entry(int index) const { return *entries_[static_cast<size_t>(index)]; }

    CString Header;
    // Lines that were not read as entries, for the log.
    int SkippedLines = 0;

private:
    std::vector<std::unique_ptr<TDialectData>> entries_;
};

// The manager's rule: the first file, then the second. A redirect replaces each
// asked value by its target when that is above 0; a suppression sets the
// database id and code to -1. Answers whether an entry applied.
bool ResolveDialectConcept(const TDialectDb* first, const TDialectDb* second, std::int32_t& databaseId,
                           std::int32_t& cc, std::int32_t& syn);
// With a replacement text, text gets it; a suppression sets the database id and code to -1.
bool ResolveDialectText(const TDialectDb* first, const TDialectDb* second, std::int32_t& databaseId, std::int32_t& cc,
                        std::int32_t syn, CString& text);

}  // namespace vesk::glarvin
