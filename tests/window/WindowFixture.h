#pragma once

#include "IniSettingsStore.h"
#include "QtPrinters.h"
#include "TForm_Treeweigh.h"
#include "TPanel.h"
#include "TempTree.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "UnitRegistryFunctions.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtWidgets/qtestsupport_widgets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

// Runs `handle` on the next modal box or popup menu of kind W once it is up
// (a box opened with exec() would otherwise wait for a user).
template <typename W>
inline void whenUp(std::function<void(W*)> handle)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        QWidget* up = QApplication::activePopupWidget();
        if (!up)
            up = QApplication::activeModalWidget();
        W* wanted = qobject_cast<W*>(up);
        if (!wanted || !wanted->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        handle(wanted);
    });
    poll->start(10);
}

// What the application's error box would have shown, in order.
extern QStringList gReportedErrors;

// Counts the values the placement store writes, then writes them for real.
class CountingStore : public IniSettingsStore {
public:
    inline static int writes = 0;
    inline static QString failOn; // a value whose write fails
    void writeText(const QString& name, const QString& text) override
    {
        if (name == failOn)
            throw SettingsStoreError("Failed to set data for '" + name.toStdString() + "'");
        ++writes;
        IniSettingsStore::writeText(name, text);
    }
};

// A window as the program makes it, with its own configuration folder, shown
// offscreen.
class WindowFixture : public ::testing::Test {
protected:
    TempTree config;
    std::unique_ptr<TForm_Treeweigh> form;
    std::unique_ptr<TreeWeighScan> scan;

    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
        CountingStore::writes = 0;
        CountingStore::failOn.clear();
        UnitRegistryFunctions::setStoreFactory(
            [](UnitRegistryFunctions::RegistryRoot) { return std::make_unique<CountingStore>(); });
        gReportedErrors.clear();
    }

    void TearDown() override
    {
        form.reset();
        scan.reset();
        UnitRegistryFunctions::setStoreFactory(
            [](UnitRegistryFunctions::RegistryRoot) { return std::make_unique<IniSettingsStore>(); });
    }

    // The settings file the window keeps its placement and options in.
    static QString settingsFile() { return IniSettingsStore::filePath(TForm_Treeweigh::kApplicationKey); }

    static void writeSettings(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The four placement values stored as these texts.
    static void storePlacement(const QString& top, const QString& left, const QString& width, const QString& height)
    {
        writeSettings(QStringLiteral("[Form_Treeweigh]\nForm_Treeweigh_Top=%1\nForm_Treeweigh_Left=%2\n"
                                     "Form_Treeweigh_Width=%3\nForm_Treeweigh_Height=%4\n")
                          .arg(top, left, width, height)
                          .toUtf8());
    }

    // The four stored values as a rectangle, read back as Qt reads the file.
    static QRect storedRect()
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Form_Treeweigh"));
        return QRect(settings.value(QStringLiteral("Form_Treeweigh_Left")).toInt(),
                     settings.value(QStringLiteral("Form_Treeweigh_Top")).toInt(),
                     settings.value(QStringLiteral("Form_Treeweigh_Width")).toInt(),
                     settings.value(QStringLiteral("Form_Treeweigh_Height")).toInt());
    }

    // The outer rectangle as the window system reports it (with a window
    // manager: as it has framed the window).
    QRect framed() const { return form->windowHandle()->frameGeometry(); }

    // The client size the layout file stores; the 32-bit build's smaller
    // window opens as wide as the minimum asks.
    QSize designClientSize() const
    {
#ifdef TREEWEIGH_CLIENT_WIDTH
        const QMargins frame = form->windowHandle()->frameMargins();
        return QSize(std::max(TREEWEIGH_CLIENT_WIDTH, 800 - frame.left() - frame.right()), TREEWEIGH_CLIENT_HEIGHT);
#else
        return QSize(1054, 728);
#endif
    }

    // Creates and shows the window, and waits until it has taken its place
    // in its frame.
    void showWindow()
    {
        form = std::make_unique<TForm_Treeweigh>();
        scan = std::make_unique<TreeWeighScan>(*form);
        form->attachScan(scan.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->placement().waitingForFrame(); }));
    }

    template <typename T>
    T* child(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    // Every text on show fits its control (a combo box shows its choice
    // elided: its hint is its longest one), and no control on show covers a
    // sibling or runs past its panel's edge.
    void expectTextsFitAndNothingCovers() const
    {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty()
                || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                     || qobject_cast<QComboBox*>(w)))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            // A field's hint is a width for typing in, not its text's.
            if (auto* field = qobject_cast<QLineEdit*>(w)) {
                EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width());
            } else if (!qobject_cast<QComboBox*>(w)) {
                EXPECT_LE(w->sizeHint().width(), w->width() + 1);
            }
            EXPECT_LE(w->fontMetrics().height(), w->height() + 1);
        }
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName() == QLatin1String("RunAnnouncer"))
                continue;
            // Inside the panel it stands on.
            if (qobject_cast<TPanel*>(w->parentWidget())) {
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                    << w->objectName().toStdString() << " runs past the edge of "
                    << w->parentWidget()->objectName().toStdString();
            }
            for (QObject* o : w->parent()->children()) {
                auto* other = qobject_cast<QWidget*>(o);
                if (!other || other == w || !other->isVisible() || other->objectName().isEmpty())
                    continue;
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << w->objectName().toStdString() << " covers " << other->objectName().toStdString();
            }
        }
    }

    // A left click on a picture button, as the user makes it.
    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
    }
};

// The same, with a small tree to run over: Data holds a 5,000-byte file and
// the folders one, two and three, each with a 2,000-byte file.
class WindowWithDataFixture : public WindowFixture {
protected:
    TempTree tree;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.folder("Data");
        tree.file("Data/a.bin", 5000);
        for (const char* name : {"one", "two", "three"}) {
            tree.folder(std::string("Data/") + name);
            tree.file(std::string("Data/") + name + "/f", 2000);
        }
    }
};
