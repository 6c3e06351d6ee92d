#!/usr/bin/env bash
# Installs what is missing, builds everything, runs the tests where threads
# meet under ThreadSanitizer, all unit and editor tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the whole test suite on a private X
# server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# JUCE's assertions are kept and printed in this build (JUCE_LOG_ASSERTIONS):
# the editor's soak fails on any of them.
tsan_start=$SECONDS
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEYRA_TSAN=ON -DVEYRA_BUILD_BENCH=OFF -DVEYRA_LOG_ASSERTIONS=ON
cmake --build build-tsan -j"$(nproc)" --target veyra_tests veyra_host_tests veyra_ui_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_tests \
    --gtest_filter='PluginState.*:MaterialSteps*:MidiLearnMap.*:TextureLoading.*:ProcessorTimer.*:FxSlot.UnitsAreBuiltOnceAndPublishedWhileAudioRuns'
# The host's thread and the plug-in's own message thread meet in these.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_host_tests_artefacts/RelWithDebInfo/veyra_host_tests \
    --gtest_filter='Vst3Host.ARestoredStateWinsOverTheProgramPickedBeforeIt:Vst3Host.EveryParameterReadsBackExactlyAfterARestore'
# The editor's timer reads what a state restored on a host thread writes;
# gestures, undo and redo, HISTORY, RANDOM and RESET work on the undo history
# while a host thread restores states, changes programs and parameters, and
# saves.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/veyra_ui_tests \
    --gtest_filter='EditorTimer.*:GesturesDuringRestores.*'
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
build-asan/tests/veyra_tests
scripts/with-x.sh build-asan/tests/veyra_ui_tests
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
echo "AddressSanitizer step: $((SECONDS - asan_start)) s"

# The editor's window tests and the standalone check need an X server: the
# whole suite runs on a private Xvfb with a window manager.
cd build
../scripts/with-x.sh ctest --output-on-failure -j"$(nproc)"
