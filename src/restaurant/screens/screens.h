#pragma once
// The screens' start-up: registers every screen whose component is authored with the
// screen registry and the list rows' classes by their components' URLs, and answers what
// the folders below ask of the screens (the tap input opening a machine or department
// screen). The scene flow calls it once per run.
namespace Tovu::Restaurant {

void RegisterScreens();

}  // namespace Tovu::Restaurant
