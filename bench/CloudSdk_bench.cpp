// The SDK's per-call costs, each beside the raw library or system call it is built on.
#include "SdkExports.h"
#include "TokenCodec.h"
#include "VMChannel.h"

#include "CommandLine.h"
#include "IsolatedEnvironment.h"
#include "NamedPipe.h"

#include <benchmark/benchmark.h>
#include <openssl/des.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Exactly length characters: the fixed prefix, then letters cycling a to z by position, cut back
// if length is below the prefix's. For 64, that is the 21-character prefix and 43 letters, the
// first being 'v' since 21 % 26 is 21.
std::string Address(std::size_t length) {
    std::string address = "https://pay.example/?";
    while (address.size() < length) address += static_cast<char>('a' + address.size() % 26);
    return address.substr(0, length);
}

// The token is made once, outside the loop, so only decoding is timed.
void BM_DecodeToken(benchmark::State& state) {
    const std::string token = EncodePayUrl(Address(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(DecodeToken(token));
}
BENCHMARK(BM_DecodeToken)->Arg(64)->Arg(4096);

void BM_EncodePayUrl(benchmark::State& state) {
    const std::string address = Address(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EncodePayUrl(address));
}
BENCHMARK(BM_EncodePayUrl)->Arg(64)->Arg(4096);

// The cipher alone, as a caller of libcrypto would run it: key schedule and CBC.
void BM_RawOpenSslDesCbc(benchmark::State& state) {
    // Both lengths are whole 8-byte DES blocks: 72 is 9 of them and 4104 is 513.
    const std::string plain(static_cast<std::size_t>(state.range(0)), 'x');
    std::string cipher(plain.size(), '\0');
    for (auto _ : state) {
        // Key, schedule and IV are set up again each iteration: DES_ncbc_encrypt updates the IV it
        // is given, so each pass starts from the same state, and the schedule's cost is counted as
        // a caller would pay it.
        DES_cblock key;
        std::memcpy(key, "Hd4!w9Ks", 8);
        DES_key_schedule schedule;
        DES_set_key_unchecked(&key, &schedule);
        DES_cblock iv;
        std::memcpy(iv, "Hd4!w9Ks", 8);
        DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), reinterpret_cast<unsigned char*>(cipher.data()),
                         static_cast<long>(plain.size()), &schedule, &iv, DES_DECRYPT);
        benchmark::DoNotOptimize(cipher);
    }
}
BENCHMARK(BM_RawOpenSslDesCbc)->Arg(72)->Arg(4104);

// Eighteen options, then the token, then one more, so the search passes 19 options before it finds
// the token.
void BM_GetTokenBuffTwentyOptions(benchmark::State& state) {
    std::vector<std::wstring> arguments = {L"/opt/game/client"};
    for (int i = 0; i < 18; ++i) arguments.push_back(L"--option" + std::to_wstring(i) + L"=value" + std::to_wstring(i));
    const std::string token = EncodePayUrl(Address(64));
    arguments.push_back(L"--token=" + std::wstring(token.begin(), token.end()));
    arguments.push_back(L"--other=1");
    const std::wstring line = platform::BuildCommandLine(arguments);
    char buffer[256];
    // The command line is built once, so only the token's extraction into the 256-byte buffer is
    // timed.
    for (auto _ : state) benchmark::DoNotOptimize(GetTokenBuffFromCommandLine(line, buffer, sizeof(buffer)));
}
BENCHMARK(BM_GetTokenBuffTwentyOptions);

// A local platform client that drains every connection.
class DrainingPipeServer {
public:
    // Members start in declaration order: the server listens before the thread polls it, and
    // m_stop is false before the thread first reads it.
    DrainingPipeServer()
        : m_server(platform::NamedPipeServer::Listen(kPlatformPipeName)), m_thread([this] {
              while (!m_stop) m_server.NextMessage(100, 1000);
          }) {}
    // The thread sees m_stop only between NextMessage calls, so join can wait for the current call
    // to return.
    ~DrainingPipeServer() {
        m_stop = true;
        m_thread.join();
    }

private:
    platform::NamedPipeServer m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_GoPayUrlThroughThePipe(benchmark::State& state) {
    // Declared before the server, so it is destroyed after the server's thread is joined.
    IsolatedEnvironment environment;
    DrainingPipeServer server;
    const std::string address = Address(64);
    for (auto _ : state) {
        // A return other than 1 marks the benchmark as failed, but the loop runs on.
        if (GoPayUrl(address.c_str()) != 1) state.SkipWithError("delivery failed");
    }
}
BENCHMARK(BM_GoPayUrlThroughThePipe);

// The floor: connecting to the pipe and writing one encoded message, without the SDK.
void BM_RawPipeConnectWrite(benchmark::State& state) {
    IsolatedEnvironment environment;
    DrainingPipeServer server;
    const std::string message = EncodePayUrl(Address(64));
    for (auto _ : state) {
        // A new connection each iteration, so connecting is timed along with the write, as in the
        // SDK call.
        const platform::NamedPipeClient pipe = platform::NamedPipeClient::Connect(kPlatformPipeName);
        benchmark::DoNotOptimize(pipe.WriteAll(message, 1000));
    }
}
BENCHMARK(BM_RawPipeConnectWrite);

}  // namespace
