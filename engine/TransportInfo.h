#pragma once

// The host's tempo and position for one piece of a block.
struct TransportInfo
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool isPlaying = false;
};
