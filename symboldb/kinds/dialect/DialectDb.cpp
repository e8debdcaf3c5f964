/*
 * Reads a tab-separated dialect file into entries, finds the first entry that applies to a
 * database, concept and synonym, and applies it to the caller's values. The base class reaches the
 * reader and the writer through text handlers, and both clear the modified flag when they finish.
 * An entry held by the file carries a callback that sets this flag when one of its setters is
 * used. The two Resolve functions sit on top of FindEntry and ask a first file and then a second,
 * either of which may be null.
 */
#include "symboldb/kinds/dialect/DialectDb.h"

#include <cstdio>

#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

CString trimLine(const CString& line)
{
    CString t(line);
    return t.Trim(" \t\r\n\v\f");
}

// Whole numbers only: a field that is none makes the line no entry.
bool takeNumber(CString& line, std::int32_t& value)
{
    int v = 0;
    // SplitAtChar takes the field off the front of line, even when it turns out to be no number. A
    // caller that may need the text again has to pass a copy.
    if (!TryStrToInt(SplitAtChar('\t', line), v))
        return false;
    value = v;
    return true;
}

}  // namespace

// The setters are what reports a change. Writing a field directly leaves the file unmodified.
void TDialectData::SetText(const CString& text)
{
    Text = text;
    changed();
}

void TDialectData::SetTarget(std::int32_t databaseId, std::int32_t cc, std::int32_t syn)
{
    TargetDatabaseId = databaseId;
    TargetCC = cc;
    TargetSyn = syn;
    changed();
}

// SetText and SetTarget leave the kind alone, so turning a redirect into a text takes SetText and
// SetKind. Until then ToLine still writes the targets.
void TDialectData::SetKind(TDialectKind kind)
{
    Kind = kind;
    changed();
}

CString TDialectData::ToLine() const
{
    // The tab after the synonym is written for a suppression too, as in "0\t30\t0\t". The reader
    // trims it and finds nothing after the third number.
    CString line = CString::Format("%d\t%d\t%d\t", DatabaseId, CC, Syn);
    switch (Kind) {
    case TDialectKind::Redirect:
        line += CString::Format("%d\t%d\t%d", TargetDatabaseId, TargetCC, TargetSyn);
        break;
    case TDialectKind::Text:
        line += Text;
        break;
    case TDialectKind::Suppressed:
        break;
    }
    return line;
}

TDialectDb::TDialectDb(const CString& fileName)
{
    // The handlers have to be set before Open below can read. In a constructor the call would
    // reach this class's version in any case.
    TDialectDb::InitIOHandlers();
    if (!fileName.IsEmpty()) {
        SetFileName(fileName);
        Open(false);
    }
}

void TDialectDb::InitIOHandlers()
{
    SetTextHandlers([this](TTextFile& f) { return ReadDialectFile(f); },
                    [this](TTextFile& f) { return WriteDialectFile(f); });
}

TDialectData& TDialectDb::AddEntry(const TDialectData& entry)
{
    entries_.push_back(std::make_unique<TDialectData>(entry));
    // Set after the copy, so it replaces a callback that came with the given entry. It holds this,
    // so the entry may not outlive the file object.
    entries_.back()->OnChange = [this] { SetModified(true); };
    // The entry has its own allocation, so the reference stays good while the list grows, until
    // the next read clears the list.
    return *entries_.back();
}

bool TDialectDb::ReadDialectFile(TTextFile& file)
{
    // Destroys the old entries, so pointers from FindEntry or AddEntry do not survive another
    // read.
    entries_.clear();
    Header.Empty();
    SkippedLines = 0;
    CString line;
    while (file.ReadLn(line)) {
        line = trimLine(line);
        if (line.IsEmpty())
            continue;
        if (line[0] == ';') {
            // The first comment is kept wherever it stands, and the writer puts it at the top.
            if (Header.IsEmpty())
                Header = line;
            continue;
        }
        TDialectData e;
        // A line without three numbers up front would otherwise become an entry for every database.
        if (!takeNumber(line, e.DatabaseId) || !takeNumber(line, e.CC) || !takeNumber(line, e.Syn)) {
            ++SkippedLines;
            std::fprintf(stderr, "Dialect.dat: line skipped, no database, concept and synonym numbers\n");
            continue;
        }
        if (line.IsEmpty()) {
            e.Kind = TDialectKind::Suppressed;
        } else if (line[0] < '0' || line[0] > '9') {
            e.Kind = TDialectKind::Text;
            e.Text = line;
        } else {
            // A text that merely starts with a digit ("3D-printer") stays a text.
            CString rest = line;
            // The targets go into a copy, so a field that fails halfway leaves e without targets.
            // "7\t200" fails at the third number, and "7\t200\t1\t9" leaves "9" over; both become
            // texts.
            TDialectData r = e;
            if (takeNumber(rest, r.TargetDatabaseId) && takeNumber(rest, r.TargetCC) && takeNumber(rest, r.TargetSyn) &&
                rest.IsEmpty() && line.Find('\t') >= 0) {
                e = r;
                e.Kind = TDialectKind::Redirect;
            } else {
                e.Kind = TDialectKind::Text;
                e.Text = line;
            }
        }
        AddEntry(e);
    }
    SetModified(false);
    return true;
}

// Blank lines, later comments and skipped lines were not stored, so saving drops them.
bool TDialectDb::WriteDialectFile(TTextFile& file)
{
    if (!Header.IsEmpty())
        file.WriteLn(Header);
    for (const auto& e : entries_)
        file.WriteLn(e->ToLine());
    SetModified(false);
    return true;
}

TDialectData* TDialectDb::FindEntry(std::int32_t databaseId, std::int32_t cc, std::int32_t syn,
                                    TDialectMode mode) const
{
    for (const auto& e : entries_) {
        // A database of 0 or below and a synonym of 0 match whatever is asked, but the concept
        // code has to be equal. A more exact entry gets no preference over an earlier general one.
        if (!(e->DatabaseId == databaseId || e->DatabaseId <= 0) || e->CC != cc || !(e->Syn == syn || e->Syn == 0))
            continue;
        // A break leaves just the switch, so an entry of the wrong kind does not end the search. A
        // mode outside the enum accepts nothing.
        switch (mode) {
        case TDialectMode::Concept:
            if (e->Kind != TDialectKind::Text)
                return e.get();
            break;
        case TDialectMode::Text:
            if (e->Kind != TDialectKind::Redirect)
                return e.get();
            break;
        case TDialectMode::Any:
            return e.get();
        }
    }
    return nullptr;
}

namespace {

// The second file is also asked when the first has an entry of a kind that the mode does not
// accept.
TDialectData* findInEither(const TDialectDb* first, const TDialectDb* second, std::int32_t databaseId,
                           std::int32_t cc, std::int32_t syn, TDialectMode mode)
{
    TDialectData* e = first ? first->FindEntry(databaseId, cc, syn, mode) : nullptr;
    if (!e && second)
        e = second->FindEntry(databaseId, cc, syn, mode);
    return e;
}

}  // namespace

// A redirect is followed one step; its target is not looked up again. The entry "0 10 0 0 11 0"
// turns 5/10/1 into 5/11/1.
bool ResolveDialectConcept(const TDialectDb* first, const TDialectDb* second, std::int32_t& databaseId,
                           std::int32_t& cc, std::int32_t& syn)
{
    const TDialectData* e = findInEither(first, second, databaseId, cc, syn, TDialectMode::Concept);
    if (!e)
        return false;
    // True with -1 means "do not show", while false means that no entry applied. The synonym keeps
    // its value.
    if (e->Kind == TDialectKind::Suppressed) {
        databaseId = -1;
        cc = -1;
        return true;
    }
    if (e->TargetDatabaseId > 0)
        databaseId = e->TargetDatabaseId;
    if (e->TargetCC > 0)
        cc = e->TargetCC;
    if (e->TargetSyn > 0)
        syn = e->TargetSyn;
    return true;
}

// A replacement text leaves the numbers as they were, and a suppression leaves text as it was.
bool ResolveDialectText(const TDialectDb* first, const TDialectDb* second, std::int32_t& databaseId, std::int32_t& cc,
                        std::int32_t syn, CString& text)
{
    const TDialectData* e = findInEither(first, second, databaseId, cc, syn, TDialectMode::Text);
    if (!e)
        return false;
    if (e->Kind == TDialectKind::Suppressed) {
        databaseId = -1;
        cc = -1;
        return true;
    }
    text = e->Text;
    return true;
}

}  // namespace vesk::glarvin
