/*
 * Copies a registry branch to a text file and back through the hive. Export finds the branch and
 * formats it inside one hive read, then writes the file. Import reads and checks the whole file
 * and builds a separate tree from it before it touches the hive, then swaps that tree in with a
 * single modify.
 */
#include "RegBranchFile.h"

#include <optional>

#include "platform/base/FileSystem.h"
#include "platform/settings/Hive.h"
#include "platform/settings/RegText.h"

namespace vesk {

namespace {

// A branch file is a person's backup, not a data set; anything larger is not ours.
constexpr std::size_t kMaxBranchFileBytes = 64u << 20;

CString FullPath(const CString& rootName, const std::vector<CString>& path)
{
    CString text = rootName;
    for (const CString& p : path)
        text += "\\" + p;
    return text;
}

// A section path starts with the root name, hence the + 1: a branch of two parts needs at least
// three matching parts. The branch itself counts as within.
bool IsWithin(const std::vector<CString>& sectionPath, const CString& rootName, const std::vector<CString>& branch)
{
    if (sectionPath.size() < branch.size() + 1 || !sectionPath.front().EqualsNoCase(rootName))
        return false;
    for (size_t i = 0; i < branch.size(); ++i)
        if (!sectionPath[i + 1].EqualsNoCase(branch[i]))
            return false;
    return true;
}

}  // namespace

Status ExportBranch(RegRoot root, const CString& subKey, const std::filesystem::path& file)
{
    auto branch = SplitKeyPath(subKey);
    if (!branch)
        return std::move(branch).takeError();
    const auto hive = Hive::For(root);
    // Stays unset when the walk stops early, which tells a missing key from a branch that is
    // merely empty.
    std::optional<std::string> text;
    VESK_TRY(hive->read([&](const RegNode& tree) {
        // The names as stored, so that the file shows the branch as it is.
        std::vector<CString> stored;
        const RegNode* node = &tree;
        for (const CString& part : *branch) {
            node = node->findSub(part);
            if (!node)
                return;
            stored.push_back(node->name);
        }
        text = FormatRegText(*node, FullPath(hive->rootName(), stored), true);
    }));
    if (!text)
        return Error::notFound("registry key " + subKey.str());
    return WriteFileAtomic(file, *text);
}

Status ImportBranch(RegRoot root, const CString& subKey, const std::filesystem::path& file)
{
    auto branch = SplitKeyPath(subKey);
    if (!branch)
        return std::move(branch).takeError();
    // On failure file_size returns the largest value, which exceeds the limit. The ec test keeps a
    // missing file from being called too large and leaves the error to ReadWholeFile.
    if (std::error_code ec; std::filesystem::file_size(file, ec) > kMaxBranchFileBytes && !ec)
        return Error::badFormat(file.string() + " is too large for a registry branch");
    auto bytes = ReadWholeFile(file);
    if (!bytes)
        return std::move(bytes).takeError();
    auto sections = ParseRegText(*bytes);
    if (!sections)
        return std::move(sections).takeError();

    const auto hive = Hive::For(root);
    const CString& rootName = hive->rootName();
    RegNode imported{branch->empty() ? rootName : branch->back(), {}, {}};
    for (RegSection& s : *sections) {
        // Only the branch itself may be touched by its file.
        if (!IsWithin(s.path, rootName, *branch))
            return Error::badFormat("key " + FullPath(s.path.front(), {s.path.begin() + 1, s.path.end()}).str() +
                                    " lies outside " + FullPath(rootName, *branch).str());
        // Drops the root name and the branch's own parts: with a branch of two parts and a path of
        // four, only the last part is left. A path equal to the branch leaves none, which means
        // the imported node itself.
        RegNode& node = imported.walkOrCreate({s.path.begin() + 1 + static_cast<std::ptrdiff_t>(branch->size()),
                                               s.path.end()});
        for (RegValue& v : s.values)
            node.setValue(std::move(v));
    }

    return hive->modify([&](RegNode& tree) -> Result<bool> {
        if (branch->empty()) {
            // The node is moved in whole, name included, so the stored spelling is copied over
            // first; the same is done for an existing branch below.
            imported.name = tree.name;
            if (tree == imported)
                return false;
            tree = std::move(imported);
            return true;
        }
        // Parents made here are saved only if the lambda returns true. The false return below
        // needs an existing branch, so no new parent is lost.
        RegNode& parent = tree.walkOrCreate({branch->begin(), branch->end() - 1});
        if (RegNode* existing = parent.findSub(branch->back())) {
            imported.name = existing->name;
            if (*existing == imported)
                return false;
            *existing = std::move(imported);
        } else {
            // A new branch takes the spelling of the last part of subKey.
            parent.subkeys.push_back(std::move(imported));
        }
        return true;
    });
}

}  // namespace vesk
