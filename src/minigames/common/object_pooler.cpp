/*
 * Fills dictionaryPool from PooledObjects in a timed sequence and hands members out through Take,
 * which both GetPooledGameObject overloads call. A member's own active flag is the only record of
 * whether it is free, so deactivating one by any route makes it available again. Until a pool's
 * turn in the fill has come, asking for it logs an error and returns null.
 */
#include "minigames/common/object_pooler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

void ObjectPooler::Awake() {
  instance = this;
  dictionaryPool.clear();
}

void ObjectPooler::Start() { StartSequence(kLoadAsnyPool, LoadAsnyPool()); }

engine::Sequence ObjectPooler::LoadAsnyPool() {
  // A copy: the list may be edited while the fill runs.
  const std::vector<PoolTemplate> pools = PooledObjects;
  for (const PoolTemplate& pool : pools) {
    // The wait precedes each pool, the first included: three templates are made no sooner than
    // 0.1, 0.2 and 0.3 s after the start.
    co_await engine::WaitSeconds(kFillInterval);
    InitPool(pool.Name, pool.Prefab, pool.InitAmount);
  }
  if (LoadAsnyPoolCallback) LoadAsnyPoolCallback();
}

void ObjectPooler::InitPool(const std::string& poolKey, const engine::Prefab& prefab, int initialSize) {
  // A null prefab leaves a pool already stored under this key untouched, and the fill goes on with
  // the next template.
  if (!prefab) {
    engine::LogError("Cannot create pool {} with a null prefab", poolKey);
    return;
  }
  PoolType pool;
  pool.prefab = prefab;
  // An amount of 0 still gives a registered pool, which Take then grows on demand.
  for (int i = 0; i < initialSize; ++i) {
    engine::GameObject* member = engine::Instantiate(prefab);
    member->SetActive(false);
    pool.listGameObjects.push_back(member);
  }
  // The template's own child count, so that extra children can be told apart later.
  engine::GameObject* probe = pool.listGameObjects.empty() ? nullptr : pool.listGameObjects.front().get();
  // With no member to count on, a temporary instance is made just for its child count and removed
  // at once.
  if (!probe) {
    probe = engine::Instantiate(prefab);
    templateChildren_[poolKey] = probe->transform()->childCount();
    engine::DestroyImmediate(probe);
  } else {
    templateChildren_[poolKey] = probe->transform()->childCount();
  }
  dictionaryPool[poolKey] = std::move(pool);
}

engine::GameObject* ObjectPooler::GetPooledGameObject(const std::string& poolKey) {
  return Take(poolKey, nullptr, nullptr);
}

engine::GameObject* ObjectPooler::GetPooledGameObject(const std::string& poolKey,
                                                      const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
  return Take(poolKey, &position, &rotation);
}

engine::GameObject* ObjectPooler::Take(const std::string& poolKey, const engine::Vector3* position,
                                       const engine::Quaternion* rotation) {
  auto it = dictionaryPool.find(poolKey);
  if (it == dictionaryPool.end()) {
    engine::LogError("Trying to get pooled object {}, but the pool has not been created", poolKey);
    return nullptr;
  }
  // A reference, so that the pruning and the new member below reach the stored pool and not a
  // copy.
  PoolType& pool = it->second;
  // Members destroyed by their scene are no longer the pool's.
  std::erase_if(pool.listGameObjects, [](const engine::Ref<engine::GameObject>& m) { return !m; });
  const int children = templateChildren_[poolKey];
  for (const engine::Ref<engine::GameObject>& ref : pool.listGameObjects) {
    engine::GameObject* member = ref;
    if (member->activeSelf()) continue;
    engine::Transform* t = member->transform();
    t->SetParent(nullptr);
    // Children added while it was in use go; a member that lost children keeps what it has.
    while (t->childCount() > children) {
      // Taken from the end: with a template count of 2 and 5 children, indices 4, 3 and 2 go.
      // Unparenting lowers childCount and so ends the loop; the extra is switched off, not
      // destroyed.
      engine::Transform* extra = t->GetChild(t->childCount() - 1);
      extra->SetParent(nullptr);
      extra->gameObject()->SetActive(false);
    }
    // The pose is set before activation, so the member does not become active at its old place.
    // Without a given pose it keeps the one it was left with.
    if (position) t->SetPosition(*position);
    if (rotation) t->SetRotation(*rotation);
    member->SetActive(true);
    return member;
  }
  // The rotation is read whenever a position is given, so callers must pass both pointers or
  // neither, as the two overloads do.
  engine::GameObject* made = position ? engine::Instantiate(pool.prefab, *position, *rotation)
                                      : engine::Instantiate(pool.prefab);
  pool.listGameObjects.push_back(made);
  return made;
}

// Takes no pool key and does not check membership: the object only becomes free for Take if some
// pool lists it.
void ObjectPooler::DestroyGameObject(engine::GameObject* go) {
  if (!go) return;
  go->transform()->SetParent(nullptr);
  go->SetActive(false);
  go->transform()->SetPosition(engine::Vector3(0.f));
  go->transform()->SetRotation(engine::QuaternionIdentity());
}

void ObjectPooler::DestroyGameObjectByPoolName(const std::string& poolKey) {
  auto it = dictionaryPool.find(poolKey);
  if (it == dictionaryPool.end()) {
    engine::LogError("Trying to get pooled object {}, but the pool has not been created", poolKey);
    return;
  }
  for (const engine::Ref<engine::GameObject>& ref : it->second.listGameObjects) {
    engine::GameObject* member = ref;
    // Destroyed members can still be listed here, since only Take prunes them. Members stay under
    // their parents until Take detaches them.
    if (!member || !member->activeSelf()) continue;
    member->SetActive(false);
    member->transform()->SetPosition(engine::Vector3(0.f));
    member->transform()->SetRotation(engine::QuaternionIdentity());
  }
}
