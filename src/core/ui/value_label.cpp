#include "core/ui/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <vector>

namespace qirel {

namespace {

constexpr const char* kValueLabel = "qirelValueLabel";

// A value label as the accessibility layer sees it: static text named by
// what the label shows at the moment it is asked, described by what it is.
class ValueLabelInterface : public QAccessibleWidget {
public:
    explicit ValueLabelInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        if (t == QAccessible::Description) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ValueLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel") && object && object->property(kValueLabel).toBool())
        return new ValueLabelInterface(static_cast<QLabel*>(object));
    return nullptr;
}

// A label tells the accessibility layer of each new text itself only while
// its widget name is empty, and then looks the label up in the layer's cache
// at every setText. A value label carries its description (or a blank) as
// widget name, so it never does; its accessible name still comes from its
// text (above). While an assistive tool listens, a timer looks at every value
// label kAnnouncementsPerSecond times a second and announces each whose text
// changed since it last announced it: the newest text, at most that often,
// however many texts were set meanwhile.
class Listening : public QObject, public QAccessible::ActivationObserver {
public:
    static constexpr const char* kName = "qirelValueLabelListening";
    explicit Listening(QObject* application) : QObject(application) {
        setObjectName(QLatin1String(kName));
        QAccessible::installFactory(ValueLabelFactory);
        timer_.setInterval(1000 / kAnnouncementsPerSecond);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Announce(); });
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive()) accessibilityActiveChanged(true);
    }
    ~Listening() override {
        QAccessible::removeActivationObserver(this);
        QAccessible::removeFactory(ValueLabelFactory);
    }

    void Add(QLabel* label) {
        std::erase_if(labels_, [](const Watched& w) { return !w.label; });
        labels_.push_back({label, label->text()});
        Quiet(label);
    }

    void accessibilityActiveChanged(bool active) override {
        if (!active && !listener_) {
            timer_.stop();
            return;
        }
        // What an assistive tool that starts listening finds is the start.
        for (Watched& w : labels_)
            if (w.label) w.told = w.label->text();
        timer_.start();
    }

    void SetListener(std::function<void(const QLabel*)> listener) {
        listener_ = std::move(listener);
        accessibilityActiveChanged(QAccessible::isActive() || listener_);
    }

    static void Quiet(QLabel* label) {
        QString name = label->accessibleDescription();
        if (name.isEmpty()) name = QStringLiteral(" ");
        if (label->accessibleName() != name) label->setAccessibleName(name);
    }

private:
    struct Watched {
        QPointer<QLabel> label;
        QString told;  // the text last announced
    };

    void Announce() {
        for (Watched& w : labels_) {
            if (!w.label || !w.label->isVisible()) continue;
            const QString now = w.label->text();
            if (now == w.told) continue;
            w.told = now;
            QAccessibleEvent changed(w.label.data(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
            if (listener_) listener_(w.label.data());
        }
    }

    std::vector<Watched> labels_;
    QTimer timer_;
    std::function<void(const QLabel*)> listener_;
};

// Made on first use, owned by the application, and gone with it, before
// the accessibility layer's own globals.
Listening& TheListening() {
    QCoreApplication* application = QCoreApplication::instance();
    auto* found = dynamic_cast<Listening*>(
        application->findChild<QObject*>(QLatin1String(Listening::kName), Qt::FindDirectChildrenOnly));
    return found ? *found : *new Listening(application);
}

}  // namespace

void MarkValueLabel(QLabel* label, const QString& what) {
    if (!label) return;
    Listening& listening = TheListening();
    if (label->accessibleDescription() != what) label->setAccessibleDescription(what);
    if (label->property(kValueLabel).toBool()) {
        Listening::Quiet(label);
        return;
    }
    label->setProperty(kValueLabel, true);
    label->setTextFormat(Qt::PlainText);
    // An interface made for the label before it was marked goes; the next
    // query makes a value label's.
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(label);
        before && !dynamic_cast<ValueLabelInterface*>(before))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    listening.Add(label);
}

bool IsValueLabel(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) && widget->property(kValueLabel).toBool();
}

void ListenToValueLabels(std::function<void(const QLabel*)> listener) { TheListening().SetListener(std::move(listener)); }

}  // namespace qirel
