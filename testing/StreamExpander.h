#pragma once
// The device's side of the editor's compressed stream: a header ('V' 'Z',
// the uncompressed length, and with the long header the format number 1),
// then one zlib stream. Bytes arrive in pieces (16-byte blocks on the serial
// link, one piece on USB); the expander inflates as they come, notices the
// stream's own end (filler after it is ignored) and checks the length and the
// Adler-32.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk::sim {

class StreamExpander {
public:
    StreamExpander();
    ~StreamExpander();
    StreamExpander(const StreamExpander&) = delete;
    StreamExpander& operator=(const StreamExpander&) = delete;

    // Starts a stream whose header has headerLength bytes (6 or 8).
    void start(std::size_t headerLength);
    void feed(const std::uint8_t* bytes, std::size_t count);
    void feed(const std::vector<std::uint8_t>& b) { feed(b.data(), b.size()); }

    // The zlib stream ended, expanded to exactly the announced length, and
    // its check value matched.
    bool complete() const { return state_ == State::Complete; }
    bool failed() const { return state_ == State::Failed; }
    const std::vector<std::uint8_t>& expanded() const { return out_; }

    // Expands one whole stream; empty when it is broken.
    static bool expandAll(const std::vector<std::uint8_t>& stream, std::size_t headerLength,
                          std::vector<std::uint8_t>& out);

private:
    enum class State { Header, Body, Complete, Failed };
    void fail();

    State state_ = State::Header;
    std::size_t headerLength_ = 6;
    std::vector<std::uint8_t> header_;
    std::uint32_t announced_ = 0;
    std::vector<std::uint8_t> out_;
    struct Inflater;
    std::unique_ptr<Inflater> z_;
};

}  // namespace vesk::sim
