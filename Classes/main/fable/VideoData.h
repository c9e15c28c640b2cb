#pragma once

#include <string>

#include <rapidjson/document.h>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "fable/FableUploadData.h"
#include "util/CUtlVector.h"

// One video with its counts and the user's three marks. Screens and cells listen to single records.
class VideoData : public NiRefObject {
public:
    class IDelegate {
    public:
        virtual void OnDataUpdated(NiPointer<VideoData> data) = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit VideoData(int id) : m_id(id) {}

    void AddDelegate(IDelegate* listener);
    void RemoveDelegate(IDelegate* listener);
    bool HasDelegate(IDelegate* listener) const { return m_delegates.HasElement(listener); }
    int GetDelegateCount() const { return m_delegates.Count(); }
    // Tells the listeners over a copy of the list: one may add or remove listeners, itself included.
    void NotifyUpdate();
    // One object of the video list; then NotifyUpdate.
    void Parse(const rapidjson::Value& value);

    int m_id;
    std::string m_name;
    std::string m_imgPath;
    std::string m_videoPath;
    int m_watchNum = 0;
    bool m_watched = false;
    int m_praiseNum = 0;
    bool m_praised = false;
    bool m_praiseListLoaded = false;
    int m_collectionNum = 0;
    bool m_collected = false;
    bool m_collectionListLoaded = false;

private:
    CUtlVector<IDelegate*> m_delegates;
};

// The videos of the type the library shows, in the order their ids first appeared; every reply of the video
// service becomes changes of it.
class VideoDataManager {
public:
    virtual ~VideoDataManager() = default;

    NiPointer<VideoData> GetData(int id) const;
    NiPointer<VideoData> GetDataByIndex(int index) const;
    int GetDataIndex(int id) const;
    int GetCount() const { return m_list.Count(); }
    void GetIdList(CUtlVector<int>& ids) const;
    void GetDataList(CUtlVector<NiPointer<VideoData>>& out) const;
    void SetDataList(const CUtlVector<NiPointer<VideoData>>& list);
    void GetWatchedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const;
    void GetCollectedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const;
    void GetLikedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const;
    NiPointer<VideoData> FindOrCreateData(int id);

    // The video-list reply. The list is rebuilt; the marks and "list loaded" flags of ids that were there
    // before are carried over, so the user's lists may arrive before or after it.
    void Parse(const rapidjson::Value& document);
    // A reply of the given kind: 1 when a reply of kind 0, 2, 4 or 6 was applied, or for kinds 1, 3, 5, 7.
    int Parse(const rapidjson::Value& document, int type);

private:
    template <class Pick>
    void Select(CUtlVector<NiPointer<VideoData>>& out, Pick pick) const;
    void ParseUserList(const rapidjson::Value& document, bool VideoData::*mark, bool notifyEach);

    CUtlVector<NiPointer<VideoData>> m_list;
    // The user's liked and collected lists have been applied: records of a later video list count as loaded.
    bool m_praiseListApplied = false;
    bool m_collectionListApplied = false;
};

// The list of the running video library, read and changed by every screen of it.
class VideoDataManagerSingleton {
public:
    static VideoDataManager* Instance();
    static void SetVideoDataManager(VideoDataManager* manager);
};
