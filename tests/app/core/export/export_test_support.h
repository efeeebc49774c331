#pragma once
// Shared pieces of the export tests: the packed fonts, a shown window, a sample story card
// that records the width Responsive gave it, PNG bytes of a plain image, and the texts of
// the toasts that came on screen.

#include "core/utils/responsive.h"
#include "platform/ui/fonts.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

namespace kelvra::test {

inline void loadKitFonts()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

inline std::unique_ptr<QWidget> shownWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

inline QByteArray pngOf(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

inline QByteArray solidPng(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngOf(image);
}

// A story card like the exports draw: a gradient, a heading and a block whose width
// follows Responsive, so a card that read the window would come out differently.
class SampleStoryCard : public QWidget {
public:
    SampleStoryCard() { setAttribute(Qt::WA_OpaquePaintEvent); }
    double responsiveWidth = -1; // what Responsive answered at the last paint

protected:
    void paintEvent(QPaintEvent *) override
    {
        responsiveWidth = Responsive(this).width();
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xFF34124A));
        g.setColorAt(1, QColor(0xFF1A1A1A));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Poppins"));
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(24, 40, width() - 48, 80), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Meu Modo Foco"));
        f.setPixelSize(15);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(24, 110, width() - 48, 60), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("Últimos 7 dias · 12 h 40 min"));
        const qreal barWidth = Responsive(this).isDesktop() ? width() - 48 : (width() - 48) / 2.0;
        for (int i = 0; i < 7; ++i) {
            const qreal h = 40 + 20 * ((i * 37) % 7);
            p.fillRect(QRectF(24 + i * 48, height() - 160 - h, 30, h), QColor(0xFFECC855));
        }
        p.fillRect(QRectF(24, height() - 100, barWidth, 12), QColor(0xFF8B45A3));
        p.drawText(QRect(24, height() - 70, width() - 48, 40), Qt::AlignLeft, QStringLiteral("kelvra.com.br"));
    }
};

// What the user saw, in order: the text of every toast that came on screen.
struct ShownToasts {
    explicit ShownToasts(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id)) {
                texts << card->toast().message;
                ids << id;
            }
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList texts;
    QList<quint64> ids;
};

} // namespace kelvra::test
