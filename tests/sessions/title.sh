#!/usr/bin/env bash
# The splash, the title's rise, its restart with the music, and the title left late; a
# walk in the room after it.
# shellcheck source=tests/sessions/drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
start
until_seen 20 '.title.titleTicks == 1'
# The title rises, then starts again with the music at its loop.
until_seen 120 '.title.music | index("offset 8.556")'
rest 3
hold 0.3 Return
until_seen 5 '.level == 1 and .player.onGround'
hold 1.5 Right
rest 1
hold 1 Left
rest 1
finish
