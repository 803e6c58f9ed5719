/* What a game client does with the two libraries at its start: it takes its session token
 * from the cloud platform's SDK and records its browser emulation level for the dialogs it
 * will open. Build it with CMake (CMakeLists.txt beside this file) or with pkg-config:
 *   cc game-client.c $(pkg-config --cflags --libs pagehost QuorraGameCloudSdk)
 * Run it as the cloud platform would start the game: game-client-example --token=<encoded> */
#include <QuorraGameCloudSdk.h>
#include <pagehost.h>

#include <stdio.h>

int main(int argc, char** argv) {
    char token[256];
    const int found = GetTokenBuff(token, sizeof token);
    printf("GetTokenBuff=%d token=%s\n", found, found ? token : "");

    /* The dialogs this program opens later render in the current browser mode. */
    ChangeRegedit(argc > 0 ? argv[0] : "game-client-example");
    printf("ChangeRegedit done\n");

    /* Without the cloud platform there is nobody to take a payment page: 0. */
    printf("GoPayUrl=%d\n", GoPayUrl("https://pay.example/order?id=1"));
    return 0;
}
