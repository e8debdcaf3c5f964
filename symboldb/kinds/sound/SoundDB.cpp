/*
 * Reads sound entries from the database's container and copies their bytes into memory, either to
 * hand them out or to play them. Without a container, or without the entry, reading and playing
 * return false. Handed-out data belongs to the caller until it comes back through ReleaseData.
 */
#include "symboldb/kinds/sound/SoundDB.h"

#include "platform/sound/SoundService.h"
#include "platform/ui/Cursors.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"

namespace vesk::glarvin {

namespace {

// The hourglass while a sound is handed to the service, back to what it was also when playing throws.
class WaitCursor {
public:
    WaitCursor() { SetProgramCursor(IDC_WAIT); }
    ~WaitCursor() { RestoreProgramCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TSoundDB::CreateFromIni(TGlarvinIniFile& ini, const CString& section)
{
    TDatabase::CreateFromIni(&ini, section, std::make_unique<TCompressedDB>(*this));
}

void TSoundDB::CreateFromFile(const CString& fileName)
{
    TDatabase::CreateFromFile(fileName);
    // A container that is already set is kept; the compressed one only fills the gap.
    if (!Container())
        SetContainer(std::make_unique<TCompressedDB>(*this));
}

std::unique_ptr<TSoundData> TSoundDB::PrepareData(TStream& stream)
{
    // ReadRest starts at the current position, so without the rewind a stream that had already
    // been read would lose its beginning.
    stream.SetPosition(0);
    return std::make_unique<TSoundData>(stream.ReadRest());
}

bool TSoundDB::GetData(std::int32_t cc, int syn, TListObject*& data)
{
    if (!Container())
        return false;
    auto stream = Container()->GetData(cc, syn);
    if (!stream)
        return false;
    // Ownership passes to the caller as a raw pointer. On the failing paths above, data keeps its
    // old value.
    data = PrepareData(*stream).release();
    return data != nullptr;
}

bool TSoundDB::GetDataKind(TListObject* data, std::uint8_t& kind)
{
    if (dynamic_cast<TSoundData*>(data))
        kind = 6;
    return true;
}

// Loads synonym 1 in full just to look at its type, then releases it. The result is true even for
// a missing entry, so a caller must preset kind to notice that.
bool TSoundDB::GetDataType(std::int32_t cc, std::uint8_t& kind)
{
    TListObject* data = nullptr;
    if (GetData(cc, 1, data)) {
        GetDataKind(data, kind);
        ReleaseData(data);
    }
    return true;
}

bool TSoundDB::ReleaseData(TListObject* data)
{
    FreeData(data);
    return true;
}

bool TSoundDB::Play(std::int32_t cc, int syn)
{
    if (!Container())
        return false;
    auto stream = Container()->GetData(cc, syn);
    if (!stream)
        return false;
    const auto sound = PrepareData(*stream);
    // The bytes are already copied, so the container's stream need not stay open while the sound
    // plays.
    stream.reset();
    const std::string& image = sound->Stream.Data();
    WaitCursor wait;
    // This call lasts as long as the sound, so both the image and the hourglass stay until it
    // ends.
    return sound::SndPlaySound(image.data(), image.size(), sound::SND_MEMORY | sound::SND_SYNC);
}

bool TSoundDB::PlayData(TListObject* data)
{
    auto* sound = dynamic_cast<TSoundData*>(data);
    if (!sound)
        return false;
    const std::string& image = sound->Stream.Data();
    WaitCursor wait;
    // Returns once playing has started, so the hourglass covers only the hand-over.
    return sound::SndPlaySound(image.data(), image.size(), sound::SND_MEMORY | sound::SND_ASYNC);
}

void RegisterSoundDB()
{
    RegisterDatabaseClass("TSoundDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                           auto db = std::make_unique<TSoundDB>();
                                           db->CreateFromIni(ini, section);
                                           return db;
                                       },
                                       nullptr, vfSound});
}

}  // namespace vesk::glarvin
