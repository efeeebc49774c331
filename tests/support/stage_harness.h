#pragma once
// One presentation stage alone in a box of any size, on the offscreen screen: its
// active flag can be flipped, its widgets are found by the names they announce and
// tapped through the stage's own scaled input path, and its picture is taken at any
// pixel ratio (saved as a snapshot when KELVRA_SNAPSHOT_DIR is set).

#include "platform/ui/scaled_widget_group.h"
#include "support/snapshot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra::test {

class StageHarness {
public:
    using ActiveSetter = std::function<void(bool)>;

    // Takes the stage; setActive is empty for the stages that take no flag.
    StageHarness(QWidget *stage, QSize box, ActiveSetter setActive = {})
        : m_host(std::make_unique<QWidget>()), m_stage(stage), m_setActive(std::move(setActive))
    {
        m_host->setAttribute(Qt::WA_DontShowOnScreen);
        m_host->setAutoFillBackground(true);
        QPalette palette = m_host->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(0x1A1A1A));
        m_host->setPalette(palette);
        stage->setParent(m_host.get());
        resize(box);
        // Never exposed (it is not put on screen): laid out and painted on demand.
        m_host->show();
        QCoreApplication::sendPostedEvents();
    }

    [[nodiscard]] QWidget *host() const { return m_host.get(); }
    [[nodiscard]] QWidget *stage() const { return m_stage; }

    void resize(QSize box)
    {
        m_host->resize(box);
        m_stage->setGeometry(QRect(QPoint(), box));
        QCoreApplication::sendPostedEvents();
    }

    void setActive(bool active)
    {
        if (m_setActive)
            m_setActive(active);
    }

    // The stage's widget that announces exactly this name (null when none does).
    template<typename W = QWidget>
    [[nodiscard]] W *find(const QString &name) const
    {
        for (W *w : m_stage->findChildren<W *>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }

    // Every accessible name the stage shows, in tree order.
    [[nodiscard]] QStringList names() const
    {
        QStringList out;
        for (QWidget *w : m_stage->findChildren<QWidget *>())
            if (!w->accessibleName().isEmpty())
                out << w->accessibleName();
        return out;
    }

    // A click at the centre of the named widget, given to the scaled group it is drawn
    // in, as the pointer would: false when the name is not shown.
    bool tap(const QString &name) const
    {
        QWidget *target = find(name);
        if (!target)
            return false;
        auto *group = groupOf(target);
        if (!group)
            return false;
        const QPointF inContent = target->mapTo(group->content()->window(), QRectF(target->rect()).center());
        const QPoint at = group->mapFromContent(inContent).toPoint();
        QTest::mouseClick(group, Qt::LeftButton, {}, at);
        return true;
    }

    // The whole box as the screen would show it, at the given pixel ratio.
    [[nodiscard]] QImage picture(qreal pixelRatio = 1) const
    {
        // Layout requests of a rebuild (a text that changed width) are posted events.
        QCoreApplication::sendPostedEvents();
        QImage image(m_host->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        m_host->render(&image);
        return image;
    }

    void snapshot(const QString &name, qreal pixelRatio = 1) const
    {
        const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        picture(pixelRatio).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

private:
    static ui::ScaledWidgetGroup *groupOf(QWidget *w)
    {
        for (QObject *o = w; o; o = o->parent())
            if (auto *group = qobject_cast<ui::ScaledWidgetGroup *>(o))
                return group;
        return nullptr;
    }

    std::unique_ptr<QWidget> m_host;
    QWidget *m_stage;
    ActiveSetter m_setActive;
};

} // namespace kelvra::test
