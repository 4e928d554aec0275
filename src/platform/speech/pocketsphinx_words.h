#pragma once

#include <QString>

namespace orvane::platform::pocketsphinx_words {

// A dictionary word as text: nothing for silences, noises and sentence marks; "read(2)", an
// alternative pronunciation, as "read"; the pronoun "i" and its contractions as "I", "I'm".
QString spokenWord(const char* word);

// The spoken words of a hypothesis, one space between them.
QString spokenText(const char* hypothesis);

}  // namespace orvane::platform::pocketsphinx_words
