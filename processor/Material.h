#pragma once

#include <juce_core/juce_core.h>

// Undo transaction names: the label, character 31, then the wall-clock time
// in milliseconds since 1970 in decimal. The history shows the label.
juce::String makeTransactionName (const juce::String& label);

// The display label of a transaction name: the text before the first
// character 31 (the whole name when it has none), "CHANGE" when that is empty.
juce::String transactionLabel (const juce::String& name);
