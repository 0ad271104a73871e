// The sets of variables that the definite-assignment analysis carries along the code.
#pragma once

#include <cstdint>
#include <vector>

#include "model/symbols.h"

namespace javac {

// A set of variables, by their `flowIndex`.
class VariableSet {
public:
    // With 32 bits to a word, a `flowIndex` of 37 is bit 5 of word 1. A variable whose word was
    // never stored counts as absent, so a new set is empty without knowing how many variables
    // there are.
    bool contains(const VariableSymbol* variable) const {
        return wordOf(variable) < words_.size() && (words_[wordOf(variable)] & bitOf(variable)) != 0;
    }

    void add(const VariableSymbol* variable) {
        if (wordOf(variable) >= words_.size()) words_.resize(wordOf(variable) + 1);
        words_[wordOf(variable)] |= bitOf(variable);
    }

    void remove(const VariableSymbol* variable) {
        // Flipping the bit clears it only because `contains` has just found it set.
        if (contains(variable)) words_[wordOf(variable)] ^= bitOf(variable);
    }

    void addAll(const VariableSet& other) {
        if (other.words_.size() > words_.size()) words_.resize(other.words_.size());
        for (size_t i = 0; i < other.words_.size(); i++) words_[i] |= other.words_[i];
    }

    void retainAll(const VariableSet& other) {
        // Words that `other` lacks count as zero, so they are dropped here. This also keeps the
        // loop, which runs to this set's size, within `other.words_`.
        if (other.words_.size() < words_.size()) words_.resize(other.words_.size());
        for (size_t i = 0; i < words_.size(); i++) words_[i] &= other.words_[i];
    }

private:
    static constexpr size_t kBitsPerWord = 32;
    static size_t wordOf(const VariableSymbol* variable) { return variable->flowIndex / kBitsPerWord; }
    static uint32_t bitOf(const VariableSymbol* variable) { return 1u << variable->flowIndex % kBitsPerWord; }

    std::vector<uint32_t> words_;
};

}  // namespace javac
