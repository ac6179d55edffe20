#include "Data_Component_ConduitLabel.h"

Data_Component_ConduitLabel::Data_Component_ConduitLabel() : Data_Component(ComponentType::ConduitLabel) {}

Data_Component_ConduitLabel::~Data_Component_ConduitLabel() {}
