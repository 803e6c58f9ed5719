/* libQuorraGameCloudSdk.so: the session token of a game client running on the cloud
 * platform, and the delivery of payment pages to that platform. For game clients, in C or C++.
 *
 * Both functions have C linkage and the platform's one C calling convention (the System V
 * x86-64 ABI on Linux), and return 1 for success and 0 for failure. Texts are 8-bit strings
 * in the calling thread's code page (the process locale's character set, UTF-8 on a normal
 * system). Nothing is kept of the caller's memory after a call returns. Both may be called
 * from several threads at once: the calls take turns, each delivery whole on its own.
 *
 * Build: pkg-config --cflags --libs QuorraGameCloudSdk, or find_package(QuorraGameCloudSdk)
 * and link QuorraGameCloudSdk::QuorraGameCloudSdk in CMake. */
#ifndef QUORRA_GAME_CLOUD_SDK_H
#define QUORRA_GAME_CLOUD_SDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the --token option of the calling process's own command line into `buffer`
 * (`bufferSize` bytes, the terminating zero included) and records its --userID option, which
 * chooses how GoPayUrl delivers. 1 when a non-empty token was copied; 0 otherwise (no token,
 * one that does not decode, or a buffer too small, which is then left holding "").
 * Call it once at start-up, before GoPayUrl. */
int GetTokenBuff(char* buffer, uint32_t bufferSize);

/* Encodes the zero-terminated address of a payment page and delivers it to the cloud
 * platform: over its local pipe, or over its HTTP gateway once GetTokenBuff has found a
 * non-empty --userID.
 * 1 when it was delivered; 0 otherwise (an empty address, no platform to take it). */
int GoPayUrl(const char* url);

#ifdef __cplusplus
}
#endif

#endif
