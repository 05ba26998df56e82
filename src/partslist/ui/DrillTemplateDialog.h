#pragma once

#include <QDialog>

class QRadioButton;

// Asks whether the CAD download is a drill template or the full model. The
// window keeps one dialog for the run, so the last choice is offered again.
class DrillTemplateDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrillTemplateDialog)

public:
    explicit DrillTemplateDialog(QWidget *parent = nullptr);

    // The choice last confirmed with OK; the full model until then.
    bool drillTemplate() const { return m_drillTemplate; }

public slots:
    void done(int result) override;

private:
    QRadioButton *m_drill = nullptr;
    QRadioButton *m_full = nullptr;
    bool m_drillTemplate = false;
};
