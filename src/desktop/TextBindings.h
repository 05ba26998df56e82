#pragma once

#include <span>

// How an interface element shows a line of the interface texts.
enum class TextProperty { Text, ToolTip, Title, Placeholder, Header, AccessibleName };

struct TextBinding
{
    int line;
    const char16_t *objectName;
    TextProperty property;
    const char16_t *prefix;
    const char16_t *suffix;
    int column = 0; // for Header: the column of the list
};

// Every translatable interface element with the line of each language block it shows.
std::span<const TextBinding> textBindings();
