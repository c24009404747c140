#include "layout/printing_host.h"

#include "layout/graphic_control.h"

namespace vm {

PrintingHost::PrintingHost(std::vector<TGGraphicControl*> objects) : objects_(std::move(objects)) {
    for (TGGraphicControl* object : objects_) {
        hosts_.push_back(object->host());
        object->setHost(this);
    }
}

PrintingHost::~PrintingHost() {
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->setHost(hosts_[i]);
}

void PrintingHost::printRecord(PrintJob& job, double x, double y) {
    for (TGGraphicControl* object : objects_) object->updateData();
    for (TGGraphicControl* object : objects_) object->printObject(job, x, y);
}

void PrintingHost::resetCounters() {
    for (TGGraphicControl* object : objects_) object->resetCounter();
}

void PrintingHost::nextRecord() {
    for (TGGraphicControl* object : objects_) object->nextRecord();
}

}  // namespace vm
