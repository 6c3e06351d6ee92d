#pragma once

#include "engine/ChordMemory.h"
#include "engine/TextureSample.h"
#include "processor/ParameterTable.h"

#include <atomic>

// The sound engine, held by value inside the processor.
struct SynthEngine
{
    ParameterSnapshot params = parameterDefaults();
    std::atomic<TextureSample*> textureSample { nullptr };
    ChordMemory chordMemory;
};
