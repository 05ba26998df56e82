#pragma once

class QWidget;

// Names the controls of a window that show no caption of their own, so that a
// screen reader announces more than their kind: a control takes its hint (tool
// tip), a field without a label its placeholder. Names given on purpose stay.
namespace AccessibleNames {

// Names every control below root now and whenever root is shown, and keeps
// the hint-named ones in step with their hints from then on. Call it again
// after texts were applied: placeholders change without notice.
void follow(QWidget *root);

} // namespace AccessibleNames
