#pragma once
// A permission request inside the assistant's bubble, under the study cycle's heading.
//
//   open      ╭ gold border ──────────────────────────────╮
//             │ ⟳ Ciclo de Estudos                         │
//             │ Title 14 bold                               │
//             │ Impact 12 grey                              │
//             │ Sempre permitir            Negar  (Permitir)│  "Sempre permitir" only
//             ╰────────────────────────────────────────────╯  for a reversible request
//   resolved  ╭ grey border ──╮  ✓ Aplicado ("granted" exactly) or × Você recusou
//
// Each control calls the resolve action with its choice ("once", "always", "deny"); the
// card never disables itself: the controller stores the first answer and the screen
// rebuilds the card as resolved.

#include "core/models/ai_reply_records.h"

#include <QLayout>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AiPermissionCard : public QWidget {
    Q_OBJECT
public:
    AiPermissionCard(AiPermissionRequest request, std::optional<QString> outcome,
                     std::function<void(const QString &choice)> onResolve, QWidget *parent = nullptr);

    [[nodiscard]] bool isResolved() const { return m_outcome.has_value(); }
    [[nodiscard]] bool isGranted() const { return m_outcome && *m_outcome == QLatin1String("granted"); }

    // The resolved line has no height for width (one line): a layout around the card then
    // takes its size hint, where a height for width of -1 would collapse it.
    [[nodiscard]] bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildOpen();
    void buildResolved();

    AiPermissionRequest m_request;
    std::optional<QString> m_outcome;
    std::function<void(const QString &)> m_onResolve;
};

} // namespace kelvra
