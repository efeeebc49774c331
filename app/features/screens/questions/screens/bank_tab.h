#pragma once
// The two tabs of the question bank, olympiads first.

#include <QString>

namespace kelvra {

enum class BankTab { olimpiadas, enem };

// "BankTab.olimpiadas", "BankTab.enem".
[[nodiscard]] inline QString bankTabName(BankTab tab)
{
    return tab == BankTab::enem ? QStringLiteral("BankTab.enem") : QStringLiteral("BankTab.olimpiadas");
}

} // namespace kelvra
