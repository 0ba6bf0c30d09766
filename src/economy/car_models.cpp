/*
 * Derives a car's model number and body type from its table row. Of pairs the two, and BodyTypeOf
 * searches the table through it before falling back on a formula.
 */
#include "economy/car_models.h"

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"

namespace Rovanta {

int CarModels::ModelNumber(const car& row) {
  const std::string& m = row.model;
  if (m.size() < 2) return 0;
  const char tens = m[m.size() - 2];
  const char ones = m.back();
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  return (tens - '0') * 10 + (ones - '0');
}

CarModel CarModels::Of(const car& row) {
  // A type outside 1 to 4 becomes 0, which BodyTypeOf skips.
  const int type = row.type >= 1 && row.type <= kBodyTypes ? row.type : 0;
  return {ModelNumber(row), type};
}

int CarModels::BestOwnedModel() {
  DataMgr* data = DataMgr::instance.get();
  return data ? data->GetBestCarID(true) : 0;
}

int CarModels::BodyTypeOf(int model) {
  if (const ConfigMgr* config = ConfigMgr::instance.get()) {
    for (const car& row : config->carList()) {
      const CarModel found = Of(row);
      if (found.model == model && found.bodyType != 0) return found.bodyType;
    }
  }
  // Models below 1 count as 1, which keeps the remainder from going negative: model 0 gives body
  // 1, model 7 gives 1 + 6 % 4 = 3.
  const int m = model >= 1 ? model : 1;
  return 1 + (m - 1) % kBodyTypes;
}

std::vector<int> CarModels::TableModels() {
  std::vector<int> models;
  if (const ConfigMgr* config = ConfigMgr::instance.get()) {
    for (const car& row : config->carList()) models.push_back(ModelNumber(row));
  }
  return models;
}

}  // namespace Rovanta
