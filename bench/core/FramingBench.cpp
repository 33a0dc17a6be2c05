// Framing and unframing of large messages: both directions should grow linearly with the size.
#include "net/Protocol.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

// A message of about the given size with the usual mix of markup and text, so that the entity
// coding has something to do (roughly one coded character in ten is markup).
std::string messageOfSize(std::size_t size) {
    std::string text = "<msg id=\"herosave\">";
    const std::string line =
        "  <item name=\"Ren\xC3\xA9's sword\" damage=\"2d6+1\" weight=\"35\"/>\n";
    while (text.size() + line.size() + 6 < size) {
        text += line;
    }
    text += "</msg>";
    return text;
}

void BM_FramingEncode(benchmark::State& state) {
    const std::string text = messageOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarn::Protocol::encode(text));
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

// Decodes in reads of the socket's buffer size, as the I/O thread does.
void BM_FramingDecode(benchmark::State& state) {
    const std::string text = messageOfSize(static_cast<std::size_t>(state.range(0)));
    const std::string framed = quarn::Protocol::encode(text).value();
    for (auto _ : state) {
        quarn::Protocol protocol;
        protocol.setMsgBufSize(quarn::Protocol::MAX_MSG_BUF_SIZE);
        const auto read = static_cast<std::size_t>(protocol.getBufferSize());
        std::size_t messages = 0;
        for (std::size_t p = 0; p < framed.size(); p += read) {
            const std::size_t n = std::min(read, framed.size() - p);
            if (auto got = protocol.decode(framed.data() + p, n)) {
                messages += got->size();
            }
        }
        if (messages != 1) {
            state.SkipWithError("the message did not come back");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_FramingEncode)->RangeMultiplier(2)->Range(1 << 17, 1 << 21)->Complexity(benchmark::oN);
BENCHMARK(BM_FramingDecode)->RangeMultiplier(2)->Range(1 << 17, 1 << 21)->Complexity(benchmark::oN);
