#include "core/ui/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <algorithm>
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

// A label tells the accessibility layer of each new text only while its
// widget name is empty, and then looks the label up in the layer's cache
// at every setText even while no assistive tool listens. So a value label
// carries its description as widget name while none listens (its
// accessible name still comes from its text, above), and none while one
// does, so that every change of the value is announced.
class Listening : public QObject, public QAccessible::ActivationObserver {
public:
    static constexpr const char* kName = "qirelValueLabelListening";
    explicit Listening(QObject* application) : QObject(application) {
        setObjectName(QLatin1String(kName));
        QAccessible::installFactory(ValueLabelFactory);
        QAccessible::installActivationObserver(this);
    }
    ~Listening() override {
        QAccessible::removeActivationObserver(this);
        QAccessible::removeFactory(ValueLabelFactory);
    }

    void Add(QLabel* label) {
        labels_.erase(std::remove(labels_.begin(), labels_.end(), nullptr), labels_.end());
        labels_.emplace_back(label);
        Quiet(label, !QAccessible::isActive());
    }

    void accessibilityActiveChanged(bool active) override {
        for (const QPointer<QLabel>& label : labels_)
            if (label) Quiet(label, !active);
    }

    static void Quiet(QLabel* label, bool quiet) {
        const QString name = quiet ? label->accessibleDescription() : QString();
        if (label->accessibleName() != name) label->setAccessibleName(name);
    }

private:
    std::vector<QPointer<QLabel>> labels_;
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
        Listening::Quiet(label, !QAccessible::isActive());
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

}  // namespace qirel
