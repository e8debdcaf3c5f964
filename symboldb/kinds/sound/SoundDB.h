#pragma once
// TSoundDB: a database whose entries are wave sounds kept in its container.
// It hands a sound out as a memory stream and plays an entry, or handed-out
// data, through the platform's sound service.

#include <memory>

#include "platform/components/Streams.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

class TGlarvinIniFile;

// Sound data as the kind hands it out: the entry's bytes in a memory stream at position 0.
class TSoundData : public TListObject {
public:
    explicit TSoundData(std::string bytes) : Stream(std::move(bytes)) {}
    TMemoryStream Stream;
};

class TSoundDB : public TSoundVocabulary {
public:
    void CreateFromIni(TGlarvinIniFile& ini, const CString& section);
    void CreateFromFile(const CString& fileName);

    // Always a memory stream, whatever stream the container gave.
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    // The kind of the sound of (cc, first synonym): 6, or left as it was.
    bool GetDataType(std::int32_t cc, std::uint8_t& kind) override;
    // 6 (sound) for sound data; any other data leaves kind unchanged.
    bool GetDataKind(TListObject* data, std::uint8_t& kind);
    bool ReleaseData(TListObject* data) override;
    // Plays the entry and returns when it has ended.
    bool Play(std::int32_t cc, int syn) override;
    // Starts playing handed-out data and returns at once; the data may be released right away.
    bool PlayData(TListObject* data) override;

    std::unique_ptr<TSoundData> PrepareData(TStream& stream);
    void FreeData(TListObject* data) { delete data; }
};

// Makes "TSoundDB" known to the registry of database kinds.
void RegisterSoundDB();

}  // namespace vesk::glarvin
