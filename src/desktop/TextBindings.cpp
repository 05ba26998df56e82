/*
 * Hands out the included binding table as a read-only span.
 */
#include "TextBindings.h"

namespace {

const TextBinding kBindings[] = {
#include "TextBindingTable.inc"
};

} // namespace

std::span<const TextBinding> textBindings()
{
    return kBindings;
}
