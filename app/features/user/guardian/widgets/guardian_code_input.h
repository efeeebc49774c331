#pragma once
// The row of digit cells of the guardian's e-mailed code. A transparent one-line field
// lies over the whole row: digits only, at most `length` of them (typed or pasted, other
// characters dropped, the first digits kept), the caret always at the end and hidden,
// read-only while busy, focused as soon as shown. The cells show the digits; the active
// one (where the next digit goes, the last when all are filled) is teal while the field
// has focus and the input is not busy; an error turns every cell red. For accessibility
// the input is the one field "Código de <length> números".

#include "platform/ui/animation.h"

#include <QLineEdit>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

namespace kelvra {

class GuardianCodeInput : public QWidget {
    Q_OBJECT
public:
    // What one cell shows.
    struct Cell {
        QString digit; // empty for none
        bool active = false;
        bool error = false;
        bool operator==(const Cell &) const = default;
    };

    explicit GuardianCodeInput(int length = 8, QWidget *parent = nullptr);
    ~GuardianCodeInput() override;

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QString text() const;
    void clear();
    void setBusy(bool busy);
    void setError(bool error);
    [[nodiscard]] int length() const { return m_length; }

    [[nodiscard]] QList<Cell> cells() const;
    // The active cell's index, -1 when none is.
    [[nodiscard]] int activeCell() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed(const QString &text);
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Look {
        QColor border;
        qreal width = 1;
    };
    [[nodiscard]] static Look lookOf(const Cell &cell);
    [[nodiscard]] QRectF cellRect(int i) const;
    void filter();
    void keepCaretAtEnd();
    void rebuild();

    int m_length;
    QLineEdit *m_edit;
    bool m_busy = false;
    bool m_error = false;
    bool m_filtering = false;
    // Each cell's look moves from the last drawn one to its target over 120 ms.
    struct CellMotion {
        Look from;
        Look to;
        std::unique_ptr<ui::ValueAnimation> progress = std::make_unique<ui::ValueAnimation>(1);
    };
    std::vector<CellMotion> m_motion;
};

} // namespace kelvra
