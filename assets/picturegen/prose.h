#pragma once

#include <span>
#include <vector>

// The French prose the book pages are set from: topics of a few sentences
// each, with the title a paragraph sign or chapter heading gives the topic.
struct Topic {
    const char *title;
    std::vector<const char *> sentences;
};

std::span<const Topic> prefaceTopics();
std::span<const Topic> introductionTopics();
std::span<const Topic> grammarTopics();
