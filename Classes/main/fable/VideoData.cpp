/*
 * Keeps the library's videos and the user's watched, liked and collected marks, and tells
 * listeners when a video changes. Replies enter through the two Parse overloads: one rebuilds the
 * whole list, the other applies a user list or the answer to a single action, chosen by type.
 * Records are found by id, and user lists may create them before the library list arrives; the
 * rebuild then carries their marks over. Changes reach the screen through VideoData::NotifyUpdate,
 * so fields must be set before it is called.
 */
#include "fable/VideoData.h"

#include <map>

#include "fable/VideoReply.h"

using fable::IntMember;
using fable::TextMember;

// ---- VideoData ----

void VideoData::AddDelegate(IDelegate* listener) {
    // A listener is held once however often it is added, so one RemoveDelegate is enough to take
    // it off.
    if (listener && !m_delegates.HasElement(listener)) {
        m_delegates.AddToTail(listener);
    }
}

void VideoData::RemoveDelegate(IDelegate* listener) { m_delegates.FindAndRemove(listener); }

void VideoData::NotifyUpdate() {
    // Keeps the record alive until the loop ends, even if a listener drops the last other
    // reference to it.
    NiPointer<VideoData> self(this);
    // The loop runs over a copy because a listener may add or remove delegates from inside its
    // callback.
    const CUtlVector<IDelegate*> listeners(m_delegates);
    for (int i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnDataUpdated(NiPointer<VideoData>(this));
    }
}

// Fills only the descriptive fields and the counts; the id and the user's marks are left alone.
// Listeners are told once, after all fields are set.
void VideoData::Parse(const rapidjson::Value& value) {
    m_imgPath = TextMember(value, "VideoImgPath");
    m_name = TextMember(value, "VideoName");
    m_videoPath = TextMember(value, "VideoPath");
    m_watchNum = IntMember(value, "WatchNum");
    m_praiseNum = IntMember(value, "PraiseNum");
    m_collectionNum = IntMember(value, "CollectionNum");
    NotifyUpdate();
}

// ---- VideoDataManager ----

NiPointer<VideoData> VideoDataManager::GetData(int id) const {
    const int index = GetDataIndex(id);
    return index < 0 ? NiPointer<VideoData>() : m_list[index];
}

// An index out of range gives a null pointer, as an unknown id does in GetData.
NiPointer<VideoData> VideoDataManager::GetDataByIndex(int index) const {
    if (index < 0 || index >= m_list.Count()) {
        return NiPointer<VideoData>();
    }
    return m_list[index];
}

int VideoDataManager::GetDataIndex(int id) const {
    for (int i = 0; i < m_list.Count(); ++i) {
        if (m_list[i]->m_id == id) {
            return i;
        }
    }
    return -1;
}

void VideoDataManager::GetIdList(CUtlVector<int>& ids) const {
    for (int i = 0; i < m_list.Count(); ++i) {
        ids.AddToTail(m_list[i]->m_id);
    }
}

// Appends to out without emptying it, as do the filtered lists below, which share Select.
void VideoDataManager::GetDataList(CUtlVector<NiPointer<VideoData>>& out) const {
    Select(out, [](const VideoData&) { return true; });
}

void VideoDataManager::SetDataList(const CUtlVector<NiPointer<VideoData>>& list) {
    const CUtlVector<NiPointer<VideoData>> copy(list);  // list may be our own
    m_list.RemoveAll();
    for (int i = 0; i < copy.Count(); ++i) {
        m_list.AddToTail(copy[i]);
    }
}

// Appends the records that pick accepts, in list order; out shares the records with the manager
// and does not copy them.
template <class Pick>
void VideoDataManager::Select(CUtlVector<NiPointer<VideoData>>& out, Pick pick) const {
    for (int i = 0; i < m_list.Count(); ++i) {
        if (pick(*m_list[i])) {
            out.AddToTail(m_list[i]);
        }
    }
}

void VideoDataManager::GetWatchedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const {
    Select(out, [flag](const VideoData& d) { return d.m_watched == flag; });
}

void VideoDataManager::GetCollectedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const {
    Select(out, [flag](const VideoData& d) { return d.m_collected == flag; });
}

void VideoDataManager::GetLikedDataList(CUtlVector<NiPointer<VideoData>>& out, bool flag) const {
    Select(out, [flag](const VideoData& d) { return d.m_praised == flag; });
}

// A record created here holds just its id until the library list is parsed, but it can already
// carry marks.
NiPointer<VideoData> VideoDataManager::FindOrCreateData(int id) {
    NiPointer<VideoData> data = GetData(id);
    if (!data) {
        data = new VideoData(id);
        m_list.AddToTail(data);
    }
    return data;
}

void VideoDataManager::Parse(const rapidjson::Value& document) {
    // The user's lists may have been applied already; their marks stay with the ids.
    std::map<int, NiPointer<VideoData>> before;
    for (int i = 0; i < m_list.Count(); ++i) {
        before[m_list[i]->m_id] = m_list[i];
    }
    // Emptied before the type check, so a document that is not an array leaves the library empty.
    // Ids missing from the new document are dropped together with their marks.
    m_list.RemoveAll();
    if (!document.IsArray()) {
        return;
    }
    for (const rapidjson::Value& element : document.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const int id = IntMember(element, "Id");
        // Must be asked before FindOrCreateData, which adds the id. If an id occurs twice in the
        // document, the second element finds the record already there: it overwrites the fields
        // but copies no marks and adds no entry.
        const bool isNew = GetDataIndex(id) < 0;
        NiPointer<VideoData> data = FindOrCreateData(id);
        const auto old = before.find(id);
        if (isNew && old != before.end()) {
            data->m_watched = old->second->m_watched;
            data->m_praised = old->second->m_praised;
            data->m_collected = old->second->m_collected;
        }
        // A new record must know whether the user's lists were applied earlier, since they will
        // not be applied again for it. Both flags are set before Parse, which notifies.
        data->m_praiseListLoaded = m_praiseListApplied;
        data->m_collectionListLoaded = m_collectionListApplied;
        data->Parse(element);
    }
}

// The caller must have checked that document is an array. Marks are only set here: a video absent
// from the list keeps the mark it had.
void VideoDataManager::ParseUserList(const rapidjson::Value& document, bool VideoData::*mark, bool notifyEach) {
    for (const rapidjson::Value& element : document.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        NiPointer<VideoData> data = FindOrCreateData(IntMember(element, "videoid"));
        (*data).*mark = true;
        if (notifyEach) {
            data->NotifyUpdate();
        }
    }
}

// Returns 1 when the reply is dealt with, and 0 for an unknown type or a single-video reply that
// cannot be applied. The list types return 1 even when the document is not an array.
int VideoDataManager::Parse(const rapidjson::Value& document, int type) {
    switch (type) {
    case FableUploadData::TYPE_COLLECTED_LIST:
    case FableUploadData::TYPE_PRAISED_LIST:
    case FableUploadData::TYPE_WATCHED_LIST: {
        if (!document.IsArray()) {
            return 1;
        }
        bool VideoData::*loaded = nullptr;
        if (type == FableUploadData::TYPE_COLLECTED_LIST) {
            ParseUserList(document, &VideoData::m_collected, true);
            loaded = &VideoData::m_collectionListLoaded;
            // Remembered in the manager, so that records created by a later rebuild start out as
            // loaded too.
            m_collectionListApplied = true;
        } else if (type == FableUploadData::TYPE_PRAISED_LIST) {
            ParseUserList(document, &VideoData::m_praised, false);
            loaded = &VideoData::m_praiseListLoaded;
            m_praiseListApplied = true;
        } else {
            // The watched list has no loaded flag, so it skips the pass over all records below.
            ParseUserList(document, &VideoData::m_watched, true);
            return 1;
        }
        const CUtlVector<NiPointer<VideoData>> all(m_list);  // a listener may change the list
        // Every record is marked and notified, not only those in the reply: for the others,
        // absence from the list is now known to mean not collected or not liked.
        for (int i = 0; i < all.Count(); ++i) {
            (*all[i]).*loaded = true;
            all[i]->NotifyUpdate();
        }
        return 1;
    }
    case FableUploadData::TYPE_UNCOLLECT_SEVERAL: {
        if (!document.IsArray()) {
            return 1;
        }
        for (const rapidjson::Value& element : document.GetArray()) {
            if (!element.IsObject()) {
                continue;
            }
            NiPointer<VideoData> data = FindOrCreateData(IntMember(element, "Id"));
            data->m_praiseNum = IntMember(element, "PraiseNum");
            data->m_collectionNum = IntMember(element, "CollectionNum");
            data->m_watchNum = IntMember(element, "WatchNum");
            data->m_collected = false;
            data->NotifyUpdate();
        }
        return 1;
    }
    case FableUploadData::TYPE_COLLECT:
    case FableUploadData::TYPE_UNCOLLECT:
    case FableUploadData::TYPE_PRAISE:
    case FableUploadData::TYPE_WATCH: {
        if (!document.IsObject()) {
            return 0;
        }
        const rapidjson::Value* video = &document;
        // The reply to an uncollect is the video object itself; the other three wrap it in a
        // "Video" member.
        if (type != FableUploadData::TYPE_UNCOLLECT) {
            const auto member = document.FindMember("Video");
            if (member == document.MemberEnd()) {
                return 0;
            }
            video = &member->value;
        }
        if (!video->IsObject()) {
            return 0;
        }
        // Uses GetData, so an answer about a video the library does not hold creates no record and
        // returns 0.
        NiPointer<VideoData> data = GetData(IntMember(*video, "Id"));
        if (!data) {
            return 0;
        }
        data->m_praiseNum = IntMember(*video, "PraiseNum");
        data->m_collectionNum = IntMember(*video, "CollectionNum");
        data->m_watchNum = IntMember(*video, "WatchNum");
        // A member that is missing and one that is null both count as absent.
        auto present = [&document](const char* name) {
            const auto member = document.FindMember(name);
            return member != document.MemberEnd() && !member->value.IsNull();
        };
        if (type == FableUploadData::TYPE_WATCH) {
            data->m_watched = present("WacthLog");
        } else if (type == FableUploadData::TYPE_PRAISE) {
            // The reply decides the mark, not the request: a "PraiseLog" object sets it, while
            // null or no such member clears it.
            data->m_praised = present("PraiseLog");
        } else {
            // Collecting and uncollecting have separate types, so here the type alone gives the
            // new mark.
            data->m_collected = type == FableUploadData::TYPE_COLLECT;
        }
        data->NotifyUpdate();
        return 1;
    }
    default:
        return 0;
    }
}

// ---- VideoDataManagerSingleton ----

namespace {
// A plain pointer, null until set. Replacing it does not delete the earlier manager, so whoever
// sets one also looks after its lifetime and sets null before destroying it.
VideoDataManager* g_manager = nullptr;
}

VideoDataManager* VideoDataManagerSingleton::Instance() { return g_manager; }

void VideoDataManagerSingleton::SetVideoDataManager(VideoDataManager* manager) { g_manager = manager; }
