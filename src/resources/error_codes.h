#pragma once
// Result codes of the bundle system and of its file writes.
#include <string_view>

namespace Tovu {

// Result of a file write (FileHelper::WriteBytesToFile).
enum class emIOOperateCode : int { Succeed = 0, Fail = 1, DiskFull = 2 };

}  // namespace Tovu

namespace Tovu::Bundle {

// Held by the bundle manager, the installer, the updater and the downloader.
enum class emErrorCode : int {
  None = 0,
  ParameterError = 1,
  TimeOut = 2,
  PreprocessError = 3,
  DiskFull = 4,
  WriteException = 5,
  LoadMainManifestFailed = 101,
  LoadResourcesManifestFailed = 102,
  LoadResourcesPackagesFailed = 103,
  LoadNewMainManifestFailed = 104,
  LoadNewResourcesManiFestFailed = 105,
  NotFindAssetBundle = 201,
  InvalidURL = 1001,
  ServerNoResponse = 1002,
  DownloadFailed = 1003,
  DownloadMainConfigFileFailed = 1004,
  DownloadAssetBundleFailed = 1005,
  InvalidPackageName = 2001,
};

// The member's name as written above ("LoadMainManifestFailed"); "Unknown" otherwise.
constexpr std::string_view ErrorCodeName(emErrorCode code) {
  switch (code) {
    case emErrorCode::None: return "None";
    case emErrorCode::ParameterError: return "ParameterError";
    case emErrorCode::TimeOut: return "TimeOut";
    case emErrorCode::PreprocessError: return "PreprocessError";
    case emErrorCode::DiskFull: return "DiskFull";
    case emErrorCode::WriteException: return "WriteException";
    case emErrorCode::LoadMainManifestFailed: return "LoadMainManifestFailed";
    case emErrorCode::LoadResourcesManifestFailed: return "LoadResourcesManifestFailed";
    case emErrorCode::LoadResourcesPackagesFailed: return "LoadResourcesPackagesFailed";
    case emErrorCode::LoadNewMainManifestFailed: return "LoadNewMainManifestFailed";
    case emErrorCode::LoadNewResourcesManiFestFailed: return "LoadNewResourcesManiFestFailed";
    case emErrorCode::NotFindAssetBundle: return "NotFindAssetBundle";
    case emErrorCode::InvalidURL: return "InvalidURL";
    case emErrorCode::ServerNoResponse: return "ServerNoResponse";
    case emErrorCode::DownloadFailed: return "DownloadFailed";
    case emErrorCode::DownloadMainConfigFileFailed: return "DownloadMainConfigFileFailed";
    case emErrorCode::DownloadAssetBundleFailed: return "DownloadAssetBundleFailed";
    case emErrorCode::InvalidPackageName: return "InvalidPackageName";
  }
  return "Unknown";
}

}  // namespace Tovu::Bundle
