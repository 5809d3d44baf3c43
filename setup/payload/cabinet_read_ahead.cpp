#include "setup/payload/cabinet_read_ahead.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace qx::cabinet {

namespace {

// Decoded bytes travel in pieces of this size, and at most kMostWaiting
// events wait (with as many pieces kept for reuse): two MiB at most,
// whatever the cabinet's size.
constexpr std::size_t kPiece = 128 * 1024;
constexpr std::size_t kMostWaiting = 8;

struct Event {
    enum Kind { kBegin, kBytes, kEnd, kFinish } kind = kBegin;
    EntryInfo info;                   // kBegin
    std::vector<std::uint8_t> bytes;  // kBytes
    bool whole = false;               // kEnd
    WalkResult result = WalkResult::kDone;  // kFinish
};

// Between the decoding thread and the calling thread.
class Channel {
public:
    // Waits while the channel is full; false once the taker has stopped.
    bool Put(Event&& event) {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Room.wait(lock, [this] { return m_Events.size() < kMostWaiting || m_Stopped; });
        if (m_Stopped && event.kind != Event::kFinish) return false;
        m_Events.push_back(std::move(event));
        m_Ready.notify_one();
        return true;
    }
    Event Take() {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Ready.wait(lock, [this] { return !m_Events.empty(); });
        Event event = std::move(m_Events.front());
        m_Events.pop_front();
        m_Room.notify_one();
        return event;
    }
    // The taker wants nothing more but the finish; what waits is dropped
    // (the finish itself may be waiting already).
    void Stop() {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopped = true;
        std::deque<Event> kept;
        for (Event& event : m_Events)
            if (event.kind == Event::kFinish) kept.push_back(std::move(event));
        m_Events.swap(kept);
        m_Room.notify_all();
    }
    bool Stopped() {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Stopped;
    }
    // Pieces given back for reuse, so the walk does not allocate per piece.
    std::vector<std::uint8_t> Spare() {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Spares.empty()) return std::vector<std::uint8_t>();
        std::vector<std::uint8_t> spare = std::move(m_Spares.back());
        m_Spares.pop_back();
        return spare;
    }
    void GiveBack(std::vector<std::uint8_t>&& piece) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Spares.size() < kMostWaiting) {
            piece.clear();
            m_Spares.push_back(std::move(piece));
        }
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Ready, m_Room;
    std::deque<Event> m_Events;
    std::vector<std::vector<std::uint8_t>> m_Spares;
    bool m_Stopped = false;
};

// The decoding thread's output: every entry is taken, its bytes gathered
// into pieces and passed on; the real answers are the calling thread's.
class AheadOutput : public IEntryOutput {
public:
    explicit AheadOutput(Channel& channel) : m_Channel(channel) {}

    EntryAnswer Begin(const EntryInfo& entry) override {
        Event event;
        event.kind = Event::kBegin;
        event.info = entry;
        return m_Channel.Put(std::move(event)) ? EntryAnswer::kWrite : EntryAnswer::kStop;
    }
    bool Bytes(const std::uint8_t* data, std::size_t n) override {
        while (n > 0) {
            if (m_Piece.capacity() < kPiece) {
                m_Piece = m_Channel.Spare();
                m_Piece.reserve(kPiece);
            }
            const std::size_t room = kPiece - m_Piece.size();
            const std::size_t part = n < room ? n : room;
            m_Piece.insert(m_Piece.end(), data, data + part);
            data += part;
            n -= part;
            if (m_Piece.size() == kPiece && !PassPiece()) return false;
        }
        return !m_Channel.Stopped();
    }
    bool End(bool whole) override {
        if (!m_Piece.empty() && !PassPiece()) return false;
        Event event;
        event.kind = Event::kEnd;
        event.whole = whole;
        return m_Channel.Put(std::move(event));
    }

private:
    bool PassPiece() {
        Event event;
        event.kind = Event::kBytes;
        event.bytes = std::move(m_Piece);
        m_Piece = std::vector<std::uint8_t>();
        return m_Channel.Put(std::move(event));
    }

    Channel& m_Channel;
    std::vector<std::uint8_t> m_Piece;
};

struct Decoding {
    Decoding(SourceWindow& s, const Layout& l) : source(s), layout(l) {}
    SourceWindow& source;
    const Layout& layout;
    Channel channel;
    std::string why;  // the decoding thread's, read once it has ended
};

void Decode(Decoding* d) {
    Event finish;
    finish.kind = Event::kFinish;
    try {
        AheadOutput output(d->channel);
        finish.result = WalkCabinet(d->source, d->layout, output, &d->why);
    } catch (const std::bad_alloc&) {
        d->why = "no memory left to decode the cabinet";
        finish.result = WalkResult::kDamaged;
    }
    d->channel.Put(std::move(finish));
}

// The calling thread's side: the events in order, to the real output, with
// its answers kept.
class Taker {
public:
    Taker(Channel& channel, IEntryOutput& output) : m_Channel(channel), m_Output(output) {}

    // Until the decoding thread's finish; its result, or kStopped when the
    // output stopped the walk.
    WalkResult Run() {
        for (;;) {
            Event event = m_Channel.Take();
            switch (event.kind) {
            case Event::kBegin:
                OnBegin(event.info);
                break;
            case Event::kBytes:
                OnBytes(event.bytes);
                m_Channel.GiveBack(std::move(event.bytes));
                break;
            case Event::kEnd:
                OnEnd(event.whole);
                break;
            case Event::kFinish:
                return m_Stopped ? WalkResult::kStopped : event.result;
            }
        }
    }

private:
    void OnBegin(const EntryInfo& info) {
        if (m_Stopped) return;
        const EntryAnswer answer = m_Output.Begin(info);
        m_Open = answer == EntryAnswer::kWrite;
        if (answer == EntryAnswer::kStop) Stop();
    }
    void OnBytes(const std::vector<std::uint8_t>& bytes) {
        if (m_Stopped || !m_Open || m_Output.Bytes(bytes.data(), bytes.size())) return;
        // As the walk itself ends an entry whose bytes were refused.
        m_Open = false;
        m_Output.End(false);
        Stop();
    }
    void OnEnd(bool whole) {
        if (m_Stopped || !m_Open) return;
        m_Open = false;
        if (!m_Output.End(whole) && whole) Stop();
    }
    void Stop() {
        m_Stopped = true;
        m_Channel.Stop();
    }

    Channel& m_Channel;
    IEntryOutput& m_Output;
    bool m_Open = false;  // the output takes the bytes of the entry under way
    bool m_Stopped = false;
};

}  // namespace

WalkResult WalkCabinetAhead(SourceWindow& source, const Layout& layout, IEntryOutput& output, std::string* why) {
    Decoding decoding(source, layout);
    std::thread decoder;
    try {
        decoder = std::thread(Decode, &decoding);
    } catch (const std::system_error&) {
        // No second thread: the same walk, one step at a time.
        return WalkCabinet(source, layout, output, why);
    }
    WalkResult result;
    try {
        result = Taker(decoding.channel, output).Run();
    } catch (...) {
        // The decoding thread ends with its finish whatever happens here.
        decoding.channel.Stop();
        while (decoding.channel.Take().kind != Event::kFinish) {
        }
        decoder.join();
        throw;
    }
    decoder.join();
    if (why) *why = result == WalkResult::kStopped ? std::string("the walk was stopped") : decoding.why;
    return result;
}

}  // namespace qx::cabinet
