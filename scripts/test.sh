#!/usr/bin/env bash
# Installs what is missing, builds everything, runs the tests where threads
# meet under ThreadSanitizer, all unit and editor tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the whole test suite on a private X
# server.
set -euo pipefail
cd "$(dirname "$0")/.."
setup_start=$SECONDS
scripts/install-deps.sh
echo "Set-up: $((SECONDS - setup_start)) s"
build_start=$SECONDS
scripts/build.sh
echo "Release build: $((SECONDS - build_start)) s"

# The tests where threads meet, run under ThreadSanitizer.
tsan_unit='PluginState.*:MaterialSteps*:MidiLearnMap.*:TextureLoading.*:ProcessorTimer.*:FxSlot.UnitsAreBuiltOnceAndPublishedWhileAudioRuns'
tsan_host='Vst3Host.ARestoredStateWinsOverTheProgramPickedBeforeIt:Vst3Host.EveryParameterReadsBackExactlyAfterARestore'
tsan_ui='EditorTimer.*:GesturesDuringRestores.*'

# The ThreadSanitizer tree builds its test programs from the files that hold
# these tests (tests/CMakeLists.txt): each filter must select there exactly
# the tests it selects in the full programs of build/.
same_tests() {
    local full tsan
    full=$("$1" --gtest_list_tests --gtest_filter="$3")
    tsan=$("$2" --gtest_list_tests --gtest_filter="$3")
    case "$full" in *"  "*) ;; *) echo "the filter $3 selects no test in $1" >&2; exit 1 ;; esac
    if [ "$full" != "$tsan" ]; then
        echo "the filter $3 selects other tests in $2 than in $1:" >&2
        diff <(printf '%s\n' "$full") <(printf '%s\n' "$tsan") >&2 || true
        exit 1
    fi
}

# JUCE's assertions are kept and printed in this build (JUCE_LOG_ASSERTIONS):
# the editor's soak fails on any of them.
tsan_start=$SECONDS
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEYRA_TSAN=ON -DVEYRA_BUILD_BENCH=OFF -DVEYRA_LOG_ASSERTIONS=ON
cmake --build build-tsan -j"$(nproc)" --target veyra_tests veyra_host_tests veyra_ui_tests
same_tests build/tests/veyra_tests build-tsan/tests/veyra_tests "$tsan_unit"
same_tests build/tests/veyra_ui_tests build-tsan/tests/veyra_ui_tests "$tsan_ui"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_tests --gtest_filter="$tsan_unit"
# The host's thread and the plug-in's own message thread meet in these.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_host_tests_artefacts/RelWithDebInfo/veyra_host_tests \
    --gtest_filter="$tsan_host"
# The editor's timer reads what a state restored on a host thread writes;
# gestures, undo and redo, HISTORY, RANDOM and RESET work on the undo history
# while a host thread restores states, changes programs and parameters, and
# saves.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_ui_tests --gtest_filter="$tsan_ui"
# The editor in a VST3 host for a minute: notes, program changes and restores
# from the host's threads, the pointer on every page. Its error output (JUCE
# assertions, sanitizer reports) is kept in a file and checked by the test.
TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" VEYRA_SOAK_LOG="$PWD/build-tsan/soak-errors.log" scripts/with-x.sh \
    build-tsan/tests/veyra_host_tests_artefacts/RelWithDebInfo/veyra_host_tests --gtest_filter='Vst3HostEditor.*'
echo "ThreadSanitizer step: $((SECONDS - tsan_start)) s"

# Memory errors, leaks and undefined behaviour: the processor and engine tests
# (every file reader, state and preset path, MIDI handling, the audio path) and
# the editor's tests, its real windows included.
asan_start=$SECONDS
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEYRA_ASAN=ON -DVEYRA_BUILD_BENCH=OFF
cmake --build build-asan -j"$(nproc)" --target veyra_tests veyra_ui_tests
export ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
       UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Each program in as many processes at once as there are cores; the editor's
# each on an X server of its own.
scripts/gtest-parts.sh --no-x "$(nproc)" build-asan/tests/veyra_tests
scripts/gtest-parts.sh "$(nproc)" build-asan/tests/veyra_ui_tests
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
echo "AddressSanitizer step: $((SECONDS - asan_start)) s"

# The editor's window tests and the standalone check need an X server: the
# whole suite runs on a private Xvfb with a window manager.
suite_start=$SECONDS
cd build
../scripts/with-x.sh ctest --output-on-failure -j"$(nproc)"
echo "Test suite: $((SECONDS - suite_start)) s"
