// The sample set made at build time opens as a whole set and shows what the
// editor does: texts, shapes, a picture, cell kinds and sheet links.
#include <set>

#include <gtest/gtest.h>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CellType.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/tests/SheetSetTestSupport.h"
#include "testing/SheetSetCopy.h"

using namespace sheetsetfixture;

namespace {

using SampleSetTest = SheetSetTest;

TEST_F(SampleSetTest, OpensWithEverythingItShows)
{
    // The set holds Bliss symbols; their class is known as in the editor.
    RegisterSymbolObjectClasses();
    const vesk::test::SheetSetCopy sample(VESK_SAMPLE_SET);
    ASSERT_TRUE(set.OpenBladen(vesk::CString::FromUtf8(sample.base() + ".K01")));
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_FALSE(set.AnyBladModified());

    int texts = 0, shapes = 0, pictures = 0, symbols = 0;
    std::set<std::int32_t> types;
    std::set<std::int32_t> links;
    for (const auto& doc : host.docs)
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)]) {
                texts += dynamic_cast<CDrawText*>(obj) != nullptr;
                symbols += dynamic_cast<CDrawGlarvin*>(obj) != nullptr;
                shapes += dynamic_cast<CDrawRect*>(obj) != nullptr && dynamic_cast<CDrawText*>(obj) == nullptr;
                if (auto* pic = dynamic_cast<CDrawFiguur*>(obj)) {
                    ++pictures;
                    EXPECT_TRUE(pic->m_figuur.IsLoaded());
                }
            }
            const CVakSpecial& vak = doc->m_vak[static_cast<std::size_t>(cell)];
            types.insert(vak.m_nType);
            if (vak.m_nType == ToRaw(CellType::SheetReference))
                links.insert(vak.m_nValue);
        }
    EXPECT_GE(texts, 10);
    EXPECT_GE(shapes, 4);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(symbols, 4);  // from the sample symbol database
    EXPECT_GE(types.size(), 5u);
    // Sheet 1 leads to sheets 2 and 3, and they lead back.
    EXPECT_EQ(links, (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(host.docs[2]->m_blad.displayType, 2);
}

}  // namespace
