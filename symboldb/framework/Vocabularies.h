#pragma once
// The vocabulary families the exports test handles against: drawable, text,
// names, and the playable ones (sound, video). The kinds fill in what is
// abstract here.

#include "platform/components/Canvas.h"
#include "platform/components/Types.h"
#include "symboldb/framework/Database.h"

namespace vesk::glarvin {

// The class index of the exports: the first family a class belongs to, in this order.
enum TVocabularyFamily : int {
    vfNone = -1,
    vfDrawable = 0,
    vfText = 1,
    vfNames = 2,
    vfSound = 3,
    vfVideo = 4,
};

class TDrawableVocabulary : public TVocabulary {
public:
    // extra and flag are passed on as they stand; their meaning is the kind's.
    virtual bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers,
                      void* extra, std::uint8_t flag) = 0;
    virtual bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
                       std::uint8_t flag) = 0;
    // The item's size; the data goes back through ReleaseData whatever happens.
    bool GetSizeByCC(std::int32_t cc, int syn, const TModifiers& modifiers, int& width, int& height);
    virtual bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) = 0;
};

// The modifiers the text and names vocabularies support: {1, 9..15, 19, 21}.
TModifiers TextModifiers();

class TT2CTree;

class TTextVocabulary : public TVocabulary {
public:
    virtual bool GetText(std::int32_t cc, CString& text) = 0;
    // Stores the text of a code (private additions).
    virtual bool StoreText(std::int32_t cc, const CString& text) = 0;
    void GetSupportedModifiers(TModifiers& modifiers) override { modifiers = TextModifiers(); }
};

class TNamesVocabulary : public TVocabulary {
public:
    virtual bool GetName(std::int32_t cc, int syn, CString& name) = 0;
    // Stores a name as a synonym of a code (private additions).
    virtual bool StoreName(std::int32_t cc, int syn, const CString& name) = 0;
    // The text-to-concept tree beside the names, when the kind has one.
    virtual TT2CTree* TextToConceptTree() { return nullptr; }
    void GetSupportedModifiers(TModifiers& modifiers) override { modifiers = TextModifiers(); }
};

class TCategoryDB;

// A vocabulary that brings words and a category of its own (the user's own
// Bliss symbols); the manager merges them into its names and categories.
class TOwnWordsSource {
public:
    virtual ~TOwnWordsSource() = default;
    virtual TTextVocabulary* GetTextDB() = 0;
    virtual TCategoryDB* GetCategoryDB() = 0;
};

class TPlayableVocabulary : public TVocabulary {};
class TSoundVocabulary : public TPlayableVocabulary {
public:
    // Plays the entry of (cc, syn) and returns when it has ended; true when it played.
    virtual bool Play(std::int32_t cc, int syn) = 0;
    // Starts playing handed-out data and returns at once.
    virtual bool PlayData(TListObject* data) = 0;
};
class TVideoVocabulary : public TPlayableVocabulary {};

// The family of a database object; vfNone when it is none of them.
TVocabularyFamily FamilyOf(const TDatabase* db);

}  // namespace vesk::glarvin
