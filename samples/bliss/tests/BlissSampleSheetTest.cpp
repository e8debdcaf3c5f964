// The sample sheet set's Bliss symbols name symbols of the sample Bliss data
// by their own words.
#include <gtest/gtest.h>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissWords.h"
#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CFiguur.h"
#include "editor/document/CVakInstellingen.h"
#include "editor/document/VakFunctie.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/tests/SheetSetTestSupport.h"
#include "testing/SheetSetCopy.h"

using namespace sheetsetfixture;

namespace {

using BlissSampleSheet = SheetSetTest;

// Opens the sample sheets and looks up each Bliss symbol in the sample data by its stored number,
// so both sets of files have to agree.
TEST_F(BlissSampleSheet, SymbolsAreThoseOfTheSampleData)
{
    // The classes a sheet file names, as the editor registers them.
    RegisterSymbolObjectClasses();
    // Only classes not yet found by name are registered. This has to happen before the sheets are
    // opened.
    for (const vesk::CRuntimeClass* c :
         {RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawText), RUNTIME_CLASS(CDrawPoly), RUNTIME_CLASS(CDrawFiguur),
          RUNTIME_CLASS(CFiguur), RUNTIME_CLASS(CVakSpecial), RUNTIME_CLASS(CVakInstellingen)})
        if (!vesk::CRuntimeClass::FromName(c->m_lpszClassName))
            vesk::CRuntimeClass::Register(c);
    bliss::BlissData data;
    ASSERT_TRUE(data.LoadFromFolder(VESK_BLISS_DIR));
    const vesk::test::SheetSetCopy sample(VESK_SAMPLE_SET);
    ASSERT_TRUE(set.OpenBladen(vesk::CString::FromUtf8(sample.base() + ".K01")));
    int symbols = 0;
    for (const auto& doc : host.docs)
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell)
            for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)])
                if (auto* b = dynamic_cast<CDrawBliss*>(obj)) {
                    // Counted so that a set without Bliss symbols fails at the end instead of
                    // passing because the loops found nothing to check.
                    ++symbols;
                    std::string word;
                    // An assertion rather than an expectation, because the comparison below is
                    // pointless without a word.
                    ASSERT_TRUE(bliss::BlissWord(data, b->m_nBlissNr, 30, word)) << b->m_nBlissNr;
                    // Numbers follow the order of the descriptions in MakeBlissData.cpp. A new
                    // symbol placed before "huis" would move it from 1 to 2, and a sheet that
                    // stores 1 would then name the wrong word.
                    EXPECT_EQ(word, b->m_strWord.str());
                    // The word alone is not enough: the symbol must also have a first element to
                    // draw.
                    EXPECT_GT(data.FirstElement(b->m_nBlissNr), 0);
                }
    EXPECT_GE(symbols, 3);
}

}  // namespace
