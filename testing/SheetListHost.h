#pragma once
// The application's part under a sheet set, for tests and benchmarks: the
// sheets are real documents read through their own reader, kept in creation
// order without frames.

#include <memory>
#include <vector>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSetHost.h"

namespace vesk::sim {

class SheetListHost : public SheetSetHost {
public:
    CVeskDoc* OpenSheet(const vesk::CString& path, bool) override
    {
        auto doc = std::make_unique<CVeskDoc>();
        if (!doc->OnOpenDocument(path))
            return nullptr;
        doc->SetPathName(path);
        doc->SetModifiedFlag(false);
        docs.push_back(std::move(doc));
        return docs.back().get();
    }
    std::vector<CVeskDoc*> Sheets() const override
    {
        std::vector<CVeskDoc*> out;
        for (const auto& d : docs)
            out.push_back(d.get());
        return out;
    }
    void CloseAllSheets() override { docs.clear(); }
    bool SaveAllSheets() override
    {
        for (const auto& d : docs)
            if (!d->SaveModified())
                return false;
        return true;
    }

    std::vector<std::unique_ptr<CVeskDoc>> docs;
};

}  // namespace vesk::sim
