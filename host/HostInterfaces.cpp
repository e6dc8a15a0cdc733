// The out-of-line destructors of the host's interfaces, so that their virtual
// tables and type information live in the host library only.
#include "host/IAgentFactory.h"
#include "host/IBasicRules.h"
#include "host/IModel.h"
#include "host/IModelAgent.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/IUpdateableObjectSource.h"

IAgentFactory::~IAgentFactory() = default;
IBasicRules::~IBasicRules() = default;
IModel::~IModel() = default;
IModelAgent::~IModelAgent() = default;
IModelChange::~IModelChange() = default;
IModelData::~IModelData() = default;
IModelEntries::~IModelEntries() = default;
IModelObject::~IModelObject() = default;
INodeListener::~INodeListener() = default;
IUpdateable::~IUpdateable() = default;
IUpdateableInfoCollector::~IUpdateableInfoCollector() = default;
IUpdateableObjectSource::~IUpdateableObjectSource() = default;

std::string IModelAgent::agentInfo() const {
  return std::string();
}
