/*
 * Holds the single provider pointer that the program shares; install replaces it without deleting
 * the previous one.
 */
#include "core/widgets/figure_provider.h"

namespace kelvra {

namespace {
FigureProvider *&slot()
{
    static FigureProvider *provider = nullptr;
    return provider;
}
} // namespace

FigureProvider *FigureProvider::current()
{
    return slot();
}

void FigureProvider::install(FigureProvider *provider)
{
    slot() = provider;
}

} // namespace kelvra
