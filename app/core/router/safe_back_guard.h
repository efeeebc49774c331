#pragma once
// Back on a page with nothing below it (a deep link, a redirect, a go) navigates to a
// fallback location instead of doing nothing.

#include "core/widgets/single_child_host.h"

#include <QString>

namespace kelvra {

class PopScope;

class SafeBackGuard : public SingleChildHost {
    Q_OBJECT
public:
    SafeBackGuard(QWidget *child, QString fallbackLocation = QStringLiteral("/hoje"), QWidget *parent = nullptr);

private:
    QString m_fallback;
    PopScope *m_scope;
};

// The page factory's wrapper: every route that the table marks as guarded uses it.
[[nodiscard]] inline QWidget *guarded(QWidget *page)
{
    return new SafeBackGuard(page);
}

} // namespace kelvra
