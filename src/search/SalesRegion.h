#pragma once

// The sales region (0 ... 7) whose core range applies, chosen by the
// interface language row:
//   0 EMEA, 1 North America, 2 Greater China, 3 DACH, 4 North Asia,
//   5 South-East Asia, 6 India, 7 South America.
int regionIndexForLanguage(int languageIndex);
