#include "resources/file_download.h"

namespace Tovu {

FileDownload::FileDownload(std::string url, std::string root, std::string file_name)
    : URL(std::move(url)), RootPath(std::move(root)), FileName(std::move(file_name)) {}

FileDownload::~FileDownload() {
  if (download_) download_->Abort();
}

void FileDownload::Reset(std::string url, std::string root, std::string file_name) {
  URL = std::move(url);
  RootPath = std::move(root);
  FileName = std::move(file_name);
  is_done_.store(false);
  error_code_.store(emErrorCode::None);
  completed_size_.store(0);
  total_size_.store(0);
}

void FileDownload::Start() {
  completed_size_.store(0);
  total_size_.store(0);
  Download(FileName);
}

bool FileDownload::Download(const std::string& file_name) {
  if (download_) download_->Abort();
  download_ = HttpAsyDownload::Create(URL);
  std::weak_ptr<FileDownload> weak = weak_from_this();
  download_->Start(
      RootPath, file_name,
      [weak](HttpAsyDownload& d, int64_t) {
        if (auto self = weak.lock()) self->OnProgress(d);
      },
      [weak](HttpAsyDownload& d) {
        if (auto self = weak.lock()) self->OnError(d);
      },
      MaxSize);
  return true;
}

void FileDownload::OnProgress(HttpAsyDownload& d) {
  completed_size_.store(d.CompletedLength());
  total_size_.store(d.Length());
  if (d.IsDone() && !d.IsFailed()) is_done_.store(true);
}

void FileDownload::UpdateState() {
  if (download_ && download_->IsDone()) {
    error_code_.store(download_->ErrorCode());
    is_done_.store(true);
  }
}

void FileDownload::OnError(HttpAsyDownload& d) {
  error_code_.store(d.ErrorCode());
  is_done_.store(true);
}

void FileDownload::Cancel() {
  if (download_) download_->Cancel();
}

void FileDownload::Abort() {
  if (download_) download_->Abort();
}

}  // namespace Tovu
