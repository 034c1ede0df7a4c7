#pragma once

namespace Tovu {

// Registers the framework's components that scene data may carry (GLLineDrawer).
void RegisterFrameworkComponents();

}  // namespace Tovu
