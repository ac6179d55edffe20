#pragma once

#include "Data/Data_LayerRules.h"
#include "Maybe.h"

#include <QString>

// A design layer: the components drawn while it is current carry it, and the design reads the
// current layer's rules. New-project creation and the project file reader write the names.
class Data_Layer
{
public:
    Data_Layer();

    Maybe<Data_Layer *> parent() const;
    QString nameFull() const;
    // The parent's short name while the inherit flag is set and there is a parent.
    QString nameShort() const;
    Data_LayerRules *rules();

    Data_Layer *m_ParentLayer = nullptr;
    bool m_InheritNameShortFromParent = true;
    QString m_NameFull;
    // Shown in the plan's conduit labels.
    QString m_NameShort;
    Data_LayerRules m_Rules;
};
