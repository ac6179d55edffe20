#include "Data_Component_NodeLabel.h"

Data_Component_NodeLabel::Data_Component_NodeLabel() : Data_Component(ComponentType::NodeLabel) {}

Data_Component_NodeLabel::~Data_Component_NodeLabel() {}
